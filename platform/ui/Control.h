#pragma once
// Base of buttons, switches and text fields: enabled/highlighted/selected state and target-action.
// Targets are not retained (an action whose target has gone is skipped); a target registered as
// an empty Weak means "no target" and is always called. `sendActions` calls every matching action
// in registration order whatever the enabled, hidden or interaction state: only a user tap (the
// driver) checks those. Main thread only. Actions run from the main loop and must not throw: see
// "Exceptions" in ViewController.h.

#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/Action.h"
#include "platform/ui/View.h"

namespace plat::ui {

enum ControlEvents : unsigned {
    kTouchDown = 1u << 0,
    kTouchUpInside = 1u << 6,
    kValueChanged = 1u << 12,
    kEditingDidBegin = 1u << 16,
    kEditingChanged = 1u << 17,
    kEditingDidEnd = 1u << 18,
    kAllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned { kStateNormal = 0, kStateHighlighted = 1, kStateDisabled = 2, kStateSelected = 4 };

class PLAT_EXPORT Control : public View {
public:
    using View::View;
    std::string className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    // The state used to pick titles and images: disabled, else highlighted, else selected, else normal.
    unsigned state() const;
    // A click on a control acts on it; the keyboard reaches it while it is enabled.
    bool isActivatable() const override { return true; }
    bool canBecomeFocused() const override { return isEnabled(); }

    void addTarget(Weak<Object> target, Action action, std::string selector, unsigned events);
    // Removes the registrations of `target` (any target when null) for `selector` ("" = any)
    // and any of `events`.
    void removeTarget(const Object* target, const std::string& selector, unsigned events);
    // Selectors registered for `events`, in order (for tests).
    std::vector<std::string> actions(unsigned events) const;
    void sendActions(unsigned events);

private:
    struct Registration {
        Weak<Object> target;
        bool hasTarget;
        Action action;
        std::string selector;
        unsigned events;
    };
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    std::vector<Registration> targets_;
};

}  // namespace plat::ui
