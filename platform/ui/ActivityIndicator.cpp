/*
 * Tracks a spinner's colour and animating flag, and turns start and stop into view visibility
 * while hidesWhenStopped is set.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<ActivityIndicator> ActivityIndicator::make(Rect frame) { return std::make_shared<ActivityIndicator>(frame); }

void ActivityIndicator::setColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    color_ = color;
}

void ActivityIndicator::startAnimating() {
    PLAT_UI_MAIN();
    animating_ = true;
    if (hidesWhenStopped_) setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    PLAT_UI_MAIN();
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    PLAT_UI_MAIN();
    hidesWhenStopped_ = hides;
    // Passing false only changes the flag: a spinner already hidden stays hidden until something
    // calls setHidden(false).
    if (hides && !animating_) setHidden(true);
}

}  // namespace plat::ui
