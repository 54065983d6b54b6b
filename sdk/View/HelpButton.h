#pragma once
// The small round "?" drawn right of a field whose help it opens, with a wider touch area around it
// (the button alone is 15 points, too small to hit reliably). The field's renderer adds its own
// target to both buttons. Main thread only.
//
//     auto help = HelpButton::make();
//     help.place(*container, *field);
//     help.button->addTarget(weak, showHelp, "showHelp", kTouchUpInside);
//     help.touchArea->addTarget(weak, showHelp, "showHelp", kTouchUpInside);

#include "platform/foundation/Object.h"

namespace plat::ui {
class Button;
class View;
}  // namespace plat::ui

namespace vemo {

struct HelpButton {
    static constexpr double kSize = 15.0;
    // How much wider and taller than the button its touch area is.
    static constexpr double kTouchMargin = 50.0;

    plat::Ref<plat::ui::Button> button;
    plat::Ref<plat::ui::Button> touchArea;

    static HelpButton make();

    // Adds both to `parent`: the button 5 points right of `field`, centred on it vertically, the
    // touch area centred on the button.
    void place(plat::ui::View& parent, plat::ui::View& field) const;
};

}  // namespace vemo
