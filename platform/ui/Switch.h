#pragma once
// An on/off switch. `setOn` sends no event; a user toggle (driver) flips it and sends
// valueChanged. Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/Control.h"

namespace plat::ui {

class PLAT_EXPORT Switch : public Control {
public:
    using Control::Control;
    static Ref<Switch> make(Rect frame = {});
    std::string className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> color);
    // A click: flipped, then valueChanged sent (nothing when disabled).
    bool accessibilityActivate() override;

private:
    bool on_ = false;
    std::optional<Color> onTint_;
};

}  // namespace plat::ui
