#pragma once
// An item of a toolbar: a titled button or a flexible space. The target is not retained. `view()`
// is the view showing the item once a toolbar placed it, else null. Main thread only.

#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Action.h"

namespace plat::ui {

class View;

enum class BarButtonItemStyle { plain = 0, done = 2 };

class PLAT_EXPORT BarButtonItem : public Object {
public:
    BarButtonItem(std::string title, BarButtonItemStyle style, Weak<Object> target, Action action);
    static Ref<BarButtonItem> make(std::string title, BarButtonItemStyle style, Weak<Object> target, Action action);
    static Ref<BarButtonItem> flexibleSpace();
    std::string className() const override { return "BarButtonItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    BarButtonItemStyle style() const { return style_; }
    bool isFlexibleSpace() const { return flexible_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    View* view() const;

    // The driver's tap: calls the action (sender = this item) when enabled and the target lives.
    bool fire();

private:
    friend class Toolbar;
    std::string title_;
    BarButtonItemStyle style_;
    Weak<Object> target_;
    bool hasTarget_ = false;
    Action action_;
    bool flexible_ = false;
    bool enabled_ = true;
    Weak<View> view_;
};

}  // namespace plat::ui
