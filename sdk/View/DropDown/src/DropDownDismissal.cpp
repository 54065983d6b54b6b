/*
 * Switches the dismissal mode and refits the background's gesture recognisers to match.
 */
#include "sdk/View/DropDown/src/DropDownDismissal.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace vemo {

void DropDownDismissal::setMode(Mode mode, plat::ui::View& background, plat::Weak<plat::Object> owner,
                                std::function<void()> cancel) {
    // Removes every recogniser on the background, whoever added it, so repeated calls cannot stack
    // taps. The list is fetched anew on each pass because removal changes it.
    while (!background.gestureRecognizers().empty())
        background.removeGestureRecognizer(*background.gestureRecognizers().front());
    if (mode == Mode::onTap)
        background.addGestureRecognizer(plat::ui::TapGestureRecognizer::make(
            std::move(owner), [cancel = std::move(cancel)](plat::Object*) { cancel(); }));
    mode_ = mode;
}

}  // namespace vemo
