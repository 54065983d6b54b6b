#pragma once
// A person's steps on a window, each wait running a loop that drives the library: GLib's alone while
// it drives the library as in a GTK host (HostLoop; `hostWait`, the default), or the platform's
// (`platformWait`). What a step leads to is drawn by the display's own passes and frames, never by
// a pass the test forces (Display::syncNow). A view is clicked where a frame drawn after it was
// laid out shows it, and a window's pixels are read from a frame drawn after the call. Main thread
// only.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <optional>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/PresentationSupport.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {

// Runs a loop until `done` holds, at most `seconds`; returns whether it held.
using Wait = bool (*)(const std::function<bool()>& done, unsigned seconds);
inline bool hostWait(const std::function<bool()>& done, unsigned seconds) { return runUntil(done, seconds); }
inline bool platformWait(const std::function<bool()>& done, unsigned seconds) { return settle(done, seconds); }

// Asks the toolkit for a frame of `window`, as any widget that changes does.
inline void askForAFrame(const plat::ui::Window& window) {
    auto* gtkWindow = static_cast<GtkWindow*>(plat::display::Display::nativeWindow(window));
    if (gtkWindow) gtk_widget_queue_draw(gtk_window_get_child(gtkWindow));
}

// Where `view` shows once a frame of `window` drawn after the display laid it out there shows it;
// nothing when it is not laid out within `seconds`.
inline std::optional<plat::ui::Rect> shownInAFrame(const plat::ui::View& view, const plat::ui::Window& window,
                                                   Wait wait = hostWait, unsigned seconds = 10) {
    using plat::display::Display;
    std::optional<plat::ui::Rect> seen;
    unsigned long long framesWhenSeen = 0;
    const bool shown = wait(
        [&] {
            const auto now = Display::drawnRect(view);
            if (!now || now->width() <= 0 || now->height() <= 0) {
                seen.reset();
                return false;
            }
            if (!seen || *now != *seen) {
                seen = now;
                framesWhenSeen = Display::framesDrawn(window);
                askForAFrame(window);
                return false;
            }
            return Display::framesDrawn(window) > framesWhenSeen;
        },
        seconds);
    return shown ? seen : std::nullopt;
}

// Clicks the middle of `view` where a frame shows it; false, and nothing clicked, when none does.
inline bool clickWhereShown(XInput& input, const plat::ui::View& view, const plat::ui::Window& window,
                            Wait wait = hostWait) {
    const auto shown = shownInAFrame(view, window, wait);
    if (shown) input.click({shown->midX(), shown->midY()});
    return shown.has_value();
}

// The window's pixels from a frame drawn after the call; empty and a failure when none came.
inline plat::display::Pixels pixelsOfANewFrame(const plat::ui::Window& window, Wait wait = hostWait) {
    using plat::display::Display;
    const auto before = Display::framesDrawn(window);
    askForAFrame(window);
    EXPECT_TRUE(wait([&] { return Display::framesDrawn(window) > before; }, 10)) << "no new frame was drawn";
    auto shot = plat::display::capture(window);
    EXPECT_TRUE(shot.has_value()) << "the window's pixels could not be read";
    return shot.value_or(plat::display::Pixels{});
}

}  // namespace vemo::test
