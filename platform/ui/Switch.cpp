/*
 * Records an on/off value and its tint; a click goes through the same setter as code does, then
 * reports the change to the control's actions.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<Switch> Switch::make(Rect frame) { return std::make_shared<Switch>(frame); }

void Switch::setOn(bool on, bool animated) {
    PLAT_UI_MAIN();
    (void)animated;
    on_ = on;
}

bool Switch::accessibilityActivate() {
    PLAT_UI_MAIN();
    if (!isEnabled()) return false;
    // Holds the switch alive in case an action drops the last reference to it.
    Ref<View> keep = ref();
    setOn(!on_, true);
    sendActions(kValueChanged);
    return true;
}

void Switch::setOnTintColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("onTintColor");
    onTint_ = color;
}

}  // namespace plat::ui
