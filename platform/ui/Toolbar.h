#pragma once
// A bar of items. Each non-flexible item gets a plain view (placed left to right, no metrics
// beyond equal slots) so that `BarButtonItem::view()` answers once placed. `sizeToFit` sets the
// height to 44. Main thread only.

#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace plat::ui {

enum class BarStyle { default_ = 0, black = 1 };

class PLAT_EXPORT Toolbar : public View {
public:
    using View::View;
    static Ref<Toolbar> make(Rect frame = {});
    std::string className() const override { return "Toolbar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    void setItems(std::vector<Ref<BarButtonItem>> items);
    const std::vector<Ref<BarButtonItem>>& items() const { return items_; }
    void sizeToFit();

private:
    BarStyle barStyle_ = BarStyle::default_;
    std::vector<Ref<BarButtonItem>> items_;
    std::vector<Ref<View>> itemViews_;
};

}  // namespace plat::ui
