#include "platform/display/GtkRuntime.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/dispatch/MainLoop.h"
#include "platform/display/LoopGuard.h"
#include "platform/foundation/Clock.h"

#ifdef GDK_WINDOWING_X11
// X11's headers define names (None, Bool) the platform's headers use: last.
#include <gdk/x11/gdkx.h>
#endif

namespace plat::display {

namespace {

std::atomic<bool> started{false};
bool initTried = false;
GSource* drivingSource = nullptr;  // the platform main loop's GLib source while GLib drives it

constexpr const char* kNoDisplay =
    "GTK cannot start: no display server (set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run -a)";

// Waits in GLib's default context for one event, at most `timeout` seconds (none: no limit).
void waitInGLib(std::optional<double> timeout) {
    GMainContext* context = g_main_context_default();
    GSource* timer = nullptr;
    if (timeout) {
        const double ms = std::clamp(std::ceil(*timeout * 1000.0), 0.0, 3600.0 * 1000.0);
        timer = g_timeout_source_new(static_cast<guint>(ms));
        g_source_set_callback(
            timer, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(timer, context);
    }
    g_main_context_iteration(context, TRUE);
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
}

// Whether the platform loop has a block queued or a callback due.
bool platformWorkDue() {
    if (MainLoop::pendingCount() > 0) return true;
    const auto due = MainLoop::nextDueTime();
    return due && *due <= plat::now();
}

void dispatchReady() {
    // Bounded: a source that is always ready (an animation at full speed) cannot hold the loop.
    for (int i = 0; i < 1000 && g_main_context_iteration(g_main_context_default(), FALSE); ++i) {}
}

void joinMainLoop() {
    auto source = std::make_shared<MainLoop::EventSource>();
    source->wait = waitInGLib;
    source->wake = [] { g_main_context_wakeup(g_main_context_default()); };
    source->dispatchPending = dispatchReady;
    source->platformCalls = platformCalls;
    MainLoop::setEventSource(std::move(source));
}

// The platform loop's work as a GLib source: ready when blocks are queued or a callback is due, and
// after a turn of GLib's loop that called into the platform (a toolkit signal the display handled,
// such as an edit a clipboard's late answer made): that turn gets its display pass, as it does
// where the platform's loop waits in GLib (MainLoop::run), though it queued nothing.
struct PlatformSource {
    GSource base;
};

uint64_t callsDrained = 0;  // the platform calls counted when the platform loop was last drained here

bool platformWorkReady(gint* timeout) {
    if (MainLoop::pendingCount() > 0 || platformCalls() != callsDrained) {
        *timeout = 0;
        return true;
    }
    *timeout = -1;
    if (auto due = MainLoop::nextDueTime()) {
        const double delay = *due - plat::now();
        if (delay <= 0) {
            *timeout = 0;
            return true;
        }
        if (!plat::clock().isVirtual()) *timeout = static_cast<gint>(std::min(std::ceil(delay * 1000.0), 3.6e6));
    }
    return false;
}

gboolean platformPrepare(GSource*, gint* timeout) { return platformWorkReady(timeout); }
gboolean platformCheck(GSource*) {
    gint timeout = 0;
    return platformWorkReady(&timeout);
}
// Drains the platform loop. What the drain itself called (the display following its pass) is its
// own doing: the platform calls counted then are the ones the next drain follows on from, whoever
// drains next (the source, or runUntil), so the two never answer each other's drains.
void drainMainLoop() {
    MainLoop::drain();
    callsDrained = platformCalls();
}

gboolean platformDispatch(GSource*, GSourceFunc, gpointer) {
    drainMainLoop();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs platformFuncs = {platformPrepare, platformCheck, platformDispatch, nullptr, nullptr, nullptr};

// What runs when the display's connection is lost, before the toolkit ends the process.
std::mutex displayLostMutex;
std::function<void()> displayLostHandler;

#ifdef GDK_WINDOWING_X11
// The toolkit's own handler of a lost X connection: it ends the process.
XIOErrorHandler toolkitIOErrorHandler = nullptr;

int onDisplayLost(::Display* display) {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(displayLostMutex);
        handler = std::exchange(displayLostHandler, nullptr);  // once, whatever follows
    }
    // Xlib called us: nothing may unwind into it.
    if (handler) guarded("the display-lost handler", handler);
    return toolkitIOErrorHandler ? toolkitIOErrorHandler(display) : 0;
}

// Runs the display-lost handler before the toolkit's own (installed when GTK opened the display).
void watchDisplayConnection() {
    static bool installed = false;
    if (installed || !GDK_IS_X11_DISPLAY(gdk_display_get_default())) return;
    installed = true;
    toolkitIOErrorHandler = XSetIOErrorHandler(onDisplayLost);
}
#else
void watchDisplayConnection() {}  // the toolkit's own end stands
#endif

}  // namespace

bool GtkRuntime::start(std::string* error) {
    if (started) return true;
    bool ok = false;
    if (!initTried) {
        initTried = true;
        ok = gtk_init_check();
    } else if (GdkDisplay* display = gdk_display_open(nullptr)) {
        // GTK remembers the failed first start: open the display ourselves.
        gdk_display_manager_set_default_display(gdk_display_manager_get(), display);
        ok = true;
    }
    if (!ok || !gdk_display_get_default()) {
        if (error) *error = kNoDisplay;
        return false;
    }
    watchDisplayConnection();
    joinMainLoop();
    started = true;
    return true;
}

bool GtkRuntime::isStarted() { return started; }

bool GtkRuntime::mainLoopDrivenFromGLib() { return drivingSource != nullptr; }

void GtkRuntime::driveMainLoopFromGLib(bool enabled) {
    GSource*& source = drivingSource;
    if (!started || enabled == (source != nullptr)) return;
    if (!enabled) {
        g_source_destroy(source);
        g_source_unref(source);
        source = nullptr;
        joinMainLoop();
        return;
    }
    callsDrained = platformCalls();
    source = g_source_new(&platformFuncs, sizeof(PlatformSource));
    g_source_set_name(source, "platform main loop");
    // GLib is the outer loop now: the event source only wakes it (no nested dispatching).
    auto join = std::make_shared<MainLoop::EventSource>();
    join->wake = [] { g_main_context_wakeup(g_main_context_default()); };
    MainLoop::setEventSource(std::move(join));
    g_source_attach(source, g_main_context_default());
}

bool GtkRuntime::runUntil(const std::function<bool()>& done, double seconds) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
    for (bool drainNeeded = true;;) {
        // The first drain shows what the caller changed; later ones follow what GLib's events did
        // to the platform, or its own queued and due work. A turn that reached none of it (the
        // toolkit redrawing a blinking caret, the wait's cap) runs no display pass.
        if (drainNeeded) drainMainLoop();
        if (done()) return true;
        const double left = std::chrono::duration<double>(deadline - Steady::now()).count();
        if (left <= 0) return false;
        // Wait for the next GLib event (input, frame clock, a main-queue wake) with a short cap,
        // so a condition met by a due platform callback is seen soon.
        waitInGLib(std::min(left, 0.01));
        drainNeeded = platformCalls() != callsDrained || platformWorkDue();
    }
}

void GtkRuntime::setDisplayLostHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(displayLostMutex);
    displayLostHandler = std::move(handler);
}

}  // namespace plat::display
