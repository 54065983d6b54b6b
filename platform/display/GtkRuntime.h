#pragma once
// GTK 4 started once per process on the main thread, with GLib's default main context joined to
// the platform main loop. Every other part of the display (and the web engine's GTK views) uses
// GTK only after `start` succeeded.
//
//     std::string error;
//     if (!plat::display::GtkRuntime::start(&error)) report(error);   // never exits the process
//
// Joining: `start` installs a MainLoop::EventSource, so `MainLoop::run()` waits in GLib (window,
// input and frame-clock events are dispatched on the main thread between the main queue's blocks),
// `MainLoop::drain()` also dispatches GLib's ready events, and a block posted to the main queue from
// any thread wakes GLib. A host whose own GLib loop runs the thread (g_application_run) calls
// `driveMainLoopFromGLib()` instead: the platform main loop is then drained from a GLib source,
// whenever blocks are queued or a callback is due and after every turn of GLib's loop that called
// into the platform (LoopGuard's count), as `run()` drains: an edit the toolkit made on its own (a
// paste's text, read from another program's clipboard later than its key) gets its display pass.
// Threads: every call on the main thread (the one MainLoop is attached to), except `isStarted`.

#include <functional>
#include <string>

#include "platform/foundation/Export.h"

namespace plat::display {

class PLAT_EXPORT GtkRuntime {
public:
    // Initialises GTK on the calling thread. True when a display is open (at once after the first
    // success). False without a display server, with the cause in `error`; a later call tries the
    // display again (DISPLAY or WAYLAND_DISPLAY may have been set meanwhile).
    static bool start(std::string* error = nullptr);
    static bool isStarted();

    // For hosts running GLib's own loop: a GLib source on the default context drains the platform
    // main loop whenever blocks are queued or a callback is due (`enabled` false puts the platform
    // loop back outside). Idempotent; needs `start`.
    static void driveMainLoopFromGLib(bool enabled = true);
    // Whether GLib's loop drives the platform main loop (driveMainLoopFromGLib is in force).
    static bool mainLoopDrivenFromGLib();

    // Dispatches GLib events and drains the platform main loop until `done` holds or `seconds` of
    // real time pass (waiting in GLib in between, never sleeping blindly). Returns whether `done`
    // held. It drains first, then again only after a turn of GLib's loop that called into the
    // platform (LoopGuard's count) or with platform blocks queued or due: `done` only reads (what
    // it changed would wait for the next such turn). For tests, benchmarks and synchronous host
    // code; not from inside a main-loop block.
    static bool runUntil(const std::function<bool()>& done, double seconds);

    // Runs `handler` when the connection to the X display is lost, on the thread that finds it, just
    // before the toolkit ends the process (it does: nothing can be drawn any more, so nothing queued
    // would run). One handler: a later call replaces it, an empty one clears it. Any thread.
    static void setDisplayLostHandler(std::function<void()> handler);
};

}  // namespace plat::display
