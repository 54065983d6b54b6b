/*
 * Carries C++ callables through GLib's untyped user data in heap slots and runs them under
 * `guarded`. GLib owns a source's slot and deletes it through `release`. A completion has no such
 * destroy hook, so `guardedReady` takes its slot over: what `completion` returns must reach that
 * function exactly once, or it leaks or is freed twice.
 */
#include "platform/display/LoopSource.h"

#include <memory>
#include <utility>

#include "platform/display/LoopGuard.h"

namespace plat::display {

namespace {

struct SourceSlot {
    // Kept as a pointer and not copied, so the string must outlive the source.
    const char* where;
    std::function<bool()> callback;
    static gboolean run(gpointer data) {
        auto* slot = static_cast<SourceSlot*>(data);
        return guarded(
                   slot->where, [slot] { return slot->callback(); }, false)
                   ? G_SOURCE_CONTINUE
                   : G_SOURCE_REMOVE;
    }
    static void release(gpointer data) { delete static_cast<SourceSlot*>(data); }
};

struct CompletionSlot {
    const char* where;
    Completion done;
};

}  // namespace

guint addIdle(const char* where, std::function<bool()> callback, int priority) {
    return g_idle_add_full(priority, &SourceSlot::run, new SourceSlot{where, std::move(callback)},
                           &SourceSlot::release);
}

guint addTimeout(const char* where, unsigned milliseconds, std::function<bool()> callback) {
    return g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, &SourceSlot::run,
                              new SourceSlot{where, std::move(callback)}, &SourceSlot::release);
}

gpointer completion(const char* where, Completion done) { return new CompletionSlot{where, std::move(done)}; }

void guardedReady(GObject* source, GAsyncResult* result, gpointer data) {
    // Owned before `done` runs, so the slot is freed even when `done` throws.
    std::unique_ptr<CompletionSlot> slot(static_cast<CompletionSlot*>(data));
    guarded(slot->where, [&] { slot->done(source, result); });
}

}  // namespace plat::display
