#pragma once
// A tap recogniser attached to a view. No touch physics: the driver's `tapView` fires the enabled
// recognisers of a view. The target is not retained; an action whose target has gone is skipped.
// The view owns its recognisers. Main thread only.

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Action.h"

namespace plat::ui {

class View;

class PLAT_EXPORT TapGestureRecognizer : public Object {
public:
    TapGestureRecognizer(Weak<Object> target, Action action);
    static Ref<TapGestureRecognizer> make(Weak<Object> target, Action action);
    std::string className() const override { return "TapGestureRecognizer"; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The view it is attached to, or null.
    View* view() const { return view_; }

    // Calls the action (sender = this recogniser) when enabled and the target is alive.
    // Returns whether it was called.
    bool fire();

private:
    friend class View;
    Weak<Object> target_;
    bool hasTarget_;
    Action action_;
    bool enabled_ = true;
    View* view_ = nullptr;
};

}  // namespace plat::ui
