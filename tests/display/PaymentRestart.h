#pragma once
// A payment started again in a window of another size, for the display tests that play a person on
// a phone's window and then a tablet's: the display torn down with its real input, the screen, the
// window and the application's root view set to the size, the display started again, the payment
// started on it, and real input made ready once the window drew its first frame. Main thread only.

#include <functional>
#include <optional>

#include "platform/display/Display.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {

// `startPayment` starts the payment once the display runs again and says whether it did. False
// when the display, the payment, the window's first frame or the real input did not come.
inline bool restartPaymentAt(const plat::ui::Size& size, std::optional<DisplayScope>& display,
                             std::optional<XInput>& input, plat::ui::Window& window, plat::ui::View& root,
                             const std::function<bool()>& startPayment) {
    input.reset();
    display.reset();
    const plat::ui::Rect bounds{{0, 0}, size};
    plat::ui::Screen::main().setBounds(bounds);
    window.setFrame(bounds);
    root.setFrame(bounds);
    display.emplace();
    if (!display->started() || !startPayment()) return false;
    if (!settle([&] { return plat::display::Display::framesDrawn(window) > 0; })) return false;
    input.emplace(window);
    return input->ready();
}

}  // namespace vemo::test
