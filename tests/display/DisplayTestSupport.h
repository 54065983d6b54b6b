#pragma once
// Shared by the display tests: GTK started once per test program (a failure names its cause), the
// display mirroring windows, waiting for the toolkit (GLib events and the main loop) until a
// condition holds (waitForDisplay: forcing nothing a host's loop would not do), a window's next
// frame drawn and read back, a view's place in its window, and finding toolkit widgets (an open edit
// menu's items). Main thread only.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/LoopGuard.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {

inline bool startDisplayOrFail() {
    std::string error;
    if (plat::display::GtkRuntime::start(&error)) return true;
    ADD_FAILURE() << error;
    return false;
}

// The display started for this test and stopped (every toolkit window closed) at its end.
class DisplayScope {
public:
    DisplayScope() {
        std::string error;
        started_ = plat::display::Display::start(&error);
        if (!started_) ADD_FAILURE() << error;
    }
    ~DisplayScope() { plat::display::Display::stop(); }
    bool started() const { return started_; }

private:
    bool started_ = false;
};

// Runs GLib and the main loop until `done` (at most 10 s of real time).
inline bool settle(const std::function<bool()>& done, double seconds = 10) {
    return plat::display::GtkRuntime::runUntil(done, seconds);
}

// Runs the toolkit's loop as a host's loop runs it until `done` holds (at most `seconds` of real
// time), forcing nothing: no display pass (Display::syncNow) and no drain of the main loop that the
// host's loop would not make. `done` is read at once, then after every turn of GLib's loop (a frame
// of the frame clock, an input event, a main-queue wake, a 10 ms cap); it only reads. Where GLib
// drives the library (HostLoop, a GTK host), only GLib's sources run: the main loop is drained by its
// own source, and a display pass comes only when the display or the library asks for one. Otherwise
// the main loop is drained as MainLoop::run drains it: after a turn of GLib's loop that called into
// the platform, or with blocks queued or callbacks due. A wait for what a person sees after an
// input waits for this, never `settle` with a sync in its condition.
inline bool waitForDisplay(const std::function<bool()>& done, double seconds = 10) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
    GMainContext* context = g_main_context_default();
    for (;;) {
        if (done()) return true;
        if (Steady::now() >= deadline) return false;
        const uint64_t calls = plat::display::platformCalls();
        GSource* cap = g_timeout_source_new(10);
        g_source_set_callback(
            cap, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(cap, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(cap);
        g_source_unref(cap);
        if (plat::display::GtkRuntime::mainLoopDrivenFromGLib()) continue;
        const auto due = plat::MainLoop::nextDueTime();
        if (plat::display::platformCalls() != calls || plat::MainLoop::pendingCount() > 0 ||
            (due && *due <= plat::now()))
            plat::MainLoop::drain();
    }
}

// The view's rectangle in its window.
inline plat::ui::Rect placed(const plat::ui::View& view) { return view.convert(view.bounds(), nullptr); }

// "(x, y, width, height)", for a failure's message.
inline std::string show(const plat::ui::Rect& r) {
    std::ostringstream out;
    out << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")";
    return out.str();
}

// Asks the mirrored `window` for a new frame and runs the toolkit until it was drawn; returns whether it was.
inline bool drawNextFrame(const plat::ui::Window& window) {
    using plat::display::Display;
    const auto before = Display::framesDrawn(window);
    gtk_widget_queue_draw(gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(window))));
    return waitForDisplay([&] { return Display::framesDrawn(window) > before; });
}

// Where `view` shows once the window drew a frame with it there, or nothing when it is not laid
// out in `window` within `seconds`. A view laid out anew (a list just opened, a row scrolled in) is
// only drawn, and what it covers only stops taking the pointer (a field's text widget under a
// list), at the window's next frame: a person clicks what a frame showed, and a click sent before
// that frame lands on what the window showed until then.
inline std::optional<plat::ui::Rect> drawnSteady(const plat::ui::View& view, const plat::ui::Window& window,
                                                 double seconds = 10) {
    using plat::display::Display;
    std::optional<plat::ui::Rect> seen;
    unsigned long long framesWhenSeen = 0;
    const bool drawn = waitForDisplay(
        [&] {
            const auto now = Display::drawnRect(view);
            if (!now) {
                seen.reset();
                return false;
            }
            if (!seen || *now != *seen) {
                seen = now;
                framesWhenSeen = Display::framesDrawn(window);
                // A frame comes even when nothing else asks for one.
                gtk_widget_queue_draw(gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(window))));
                return false;
            }
            return Display::framesDrawn(window) > framesWhenSeen;
        },
        seconds);
    return drawn ? seen : std::nullopt;
}

// Clicks `view` (with `button`) where a frame of `window` showed it; false, and nothing clicked,
// when no frame showed it (see drawnSteady).
inline bool clickShown(XInput& input, const plat::ui::View& view, const plat::ui::Window& window, int button = 1) {
    const auto shown = drawnSteady(view, window);
    if (shown) input.click({shown->midX(), shown->midY()}, button);
    return shown.has_value();
}

// The window's pixels once a new frame was drawn; empty (every pixel clear) and a failure added when
// no frame came or the window could not be read.
inline plat::display::Pixels nextFrame(const plat::ui::Window& window) {
    EXPECT_TRUE(drawNextFrame(window)) << "the window drew no new frame";
    auto shot = plat::display::capture(window);
    EXPECT_TRUE(shot.has_value()) << "the window's pixels could not be read";
    return shot.value_or(plat::display::Pixels{});
}

// The widgets under `root` (itself included) for which `match` holds, depth first.
inline std::vector<GtkWidget*> widgetsUnder(GtkWidget* root, const std::function<bool(GtkWidget*)>& match) {
    std::vector<GtkWidget*> found;
    if (!root) return found;
    if (match(root)) found.push_back(root);
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        for (GtkWidget* w : widgetsUnder(child, match)) found.push_back(w);
    return found;
}

// The items of the edit menu open in `window` (its buttons), in order; none when no menu is open.
inline std::vector<GtkWidget*> editMenuItems(GtkWindow* window) {
    std::vector<GtkWidget*> items;
    for (GtkWidget* menu :
         widgetsUnder(GTK_WIDGET(window), [](GtkWidget* w) { return GTK_IS_POPOVER(w) && gtk_widget_get_mapped(w); }))
        for (GtkWidget* item : widgetsUnder(menu, [](GtkWidget* w) { return GTK_IS_BUTTON(w); })) items.push_back(item);
    return items;
}

// Their names ("cut", "copy", "paste", "select-all").
inline std::vector<std::string> editMenuItemNames(GtkWindow* window) {
    std::vector<std::string> names;
    for (GtkWidget* item : editMenuItems(window)) names.emplace_back(gtk_widget_get_name(item));
    return names;
}

inline GtkWidget* editMenuItem(GtkWindow* window, const std::string& name) {
    for (GtkWidget* item : editMenuItems(window))
        if (name == gtk_widget_get_name(item)) return item;
    return nullptr;
}

// The text on the display's clipboard, read as another application would (empty when none).
inline std::string clipboardText() {
    struct Read {
        bool done = false;
        std::string text;
    };
    auto* read = new Read;  // left to a late answer when the wait fails
    gdk_clipboard_read_text_async(
        gdk_display_get_clipboard(gdk_display_get_default()), nullptr,
        [](GObject* clipboard, GAsyncResult* result, gpointer data) {
            auto* answer = static_cast<Read*>(data);
            if (char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, nullptr)) {
                answer->text = text;
                g_free(text);
            }
            answer->done = true;
        },
        read);
    if (!settle([&] { return read->done; })) {
        ADD_FAILURE() << "the clipboard was not read";
        return {};
    }
    std::string text = std::move(read->text);
    delete read;
    return text;
}

}  // namespace vemo::test
