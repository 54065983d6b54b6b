#pragma once
// The callbacks GLib's loop runs besides signal handlers (SignalConnection.h), under the loop
// guard: the one way the display, the web engine and the GTK presentation add an idle or a timeout
// to GLib's default context or take the completion of an asynchronous GLib call
// (tools/check_layers.py refuses a raw g_idle_add, g_timeout_add or completion callback there).
//  - The callback runs under the loop guard (LoopGuard.h): an exception it lets out stops there, is
//    logged by its type as "Display: <where> failed (<type>); dropped" (never its message, which
//    may carry what the payer typed), and the loop runs on. An idle or a timeout that threw is
//    removed (it does not run again).
//  - An idle's or a timeout's callback returns whether it runs again. The callback (and what it
//    captures) is released when GLib drops the source: after its last run, or when
//    `g_source_remove(id)` removes it (also from within the callback).
//  - A completion runs once and is then released. The call is given `guardedReady` as its callback
//    and what `completion` returns as its user data.
// `where` names what the callback does in the log (a string literal). Main thread only (the thread
// that runs GLib's default context).
//
//     watch_ = addTimeout("waiting for the server", 5000, [this] { return stillWaiting(); });
//     g_file_read_async(file, G_PRIORITY_DEFAULT, nullptr, guardedReady,
//                       completion("reading a file", [](GObject* source, GAsyncResult* result) { ... }));

#include <gio/gio.h>

#include <functional>

#include "platform/foundation/Export.h"

namespace plat::display {

// Runs `callback` when GLib's loop is idle (at `priority`) until it returns false; the source's id.
PLAT_EXPORT guint addIdle(const char* where, std::function<bool()> callback, int priority = G_PRIORITY_DEFAULT_IDLE);
// Runs `callback` every `milliseconds` until it returns false; the source's id.
PLAT_EXPORT guint addTimeout(const char* where, unsigned milliseconds, std::function<bool()> callback);

// The user data of an asynchronous call whose callback is `guardedReady`: `done` runs once with the
// call's source object and result, under the guard.
using Completion = std::function<void(GObject* source, GAsyncResult* result)>;
PLAT_EXPORT gpointer completion(const char* where, Completion done);
PLAT_EXPORT void guardedReady(GObject* source, GAsyncResult* result, gpointer data);

}  // namespace plat::display
