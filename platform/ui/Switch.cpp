#include "platform/ui/Switch.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<Switch> Switch::make(Rect frame) { return std::make_shared<Switch>(frame); }

void Switch::setOn(bool on, bool animated) {
    PLAT_UI_MAIN();
    (void)animated;
    on_ = on;
}

void Switch::setOnTintColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("onTintColor");
    onTint_ = color;
}

}  // namespace plat::ui
