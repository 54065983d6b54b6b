#pragma once
// The main loop that owns the main queue, the timers and any other callbacks due at a time on the
// installed clock (timers, UI animation completions). Tests and the demo own it:
//  - tests attach it to the test thread and call `drain()`/`advance()` with a VirtualClock;
//  - the demo and production hosts attach it to their main thread and call `run()`.
// One drain runs queued blocks (also those queued while draining) until the queue is empty, then
// the earliest due callback, then the queue again, until nothing is queued or due; it finally runs
// the display pass (constraint and layout passes of the UI), repeating while that pass queued work.
// Due callbacks fire in due-time order, equal times in scheduling order, and only from the loop,
// never inside another call.
// Exceptions: code run by the loop (queued blocks, timers, due callbacks, notification handlers
// posted from them, UI actions and delegate calls) must not let an exception escape; it catches
// what it can handle and reports the rest itself. As a last guard the loop catches anything that
// still escapes a block, a due callback, the display pass or an event source, hands it to the escaped-exception
// handler and goes on with the next one. The default handler writes one console line naming the
// exception; tests install one that rethrows (TestEnv does), so an escape fails the test.
// Thread-safety: `schedule`, `cancel`, `stop`, the counters and `nextDueTime` may be called from
// any thread; `drain`, `runOne`, `advance`, `run`, `runDisplayPass` only on the main thread, and
// never from inside a block the loop is running (that throws std::logic_error).

#include "platform/foundation/Clock.h"
#include "platform/foundation/Export.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace plat {

class PLAT_EXPORT MainLoop {
public:
    using ScheduleId = uint64_t;

    // Makes the calling thread the main thread.
    static void attachToCurrentThread();
    // Forgets the main thread (MainQueue::isMainThread() is then false everywhere).
    static void detach();
    // Whether a thread is attached: without one, nothing ever runs the main queue. Any thread.
    static bool isAttached();

    // Runs queued blocks and due callbacks as described above; returns how many ran.
    static size_t drain();
    // Runs the first queued block, if any; returns whether one ran. No display pass.
    static bool runOne();
    // Virtual clock only: moves the clock to each due time up to now + `seconds`, draining at each
    // step, then sets it to now + `seconds` and drains. Throws std::logic_error when the installed
    // clock is not virtual, std::invalid_argument for a negative or non-finite duration.
    static void advance(double seconds);

    // Real-time mode: drains whenever blocks are queued or a callback falls due on the installed
    // clock, sleeping in between, until `stop()` is called (from any thread, or from a block).
    // Attaches the calling thread first when no thread is attached yet.
    static void run();
    static void stop();

    // Calls `callback` on the main thread once the clock reaches `due`. The loop owns the
    // callback (and what it captures) until it has run or was cancelled.
    static ScheduleId schedule(Date due, std::function<void()> callback);
    // Drops a scheduled callback that has not run; returns whether it was still scheduled.
    static bool cancel(ScheduleId id);
    // Earliest due time of the scheduled callbacks.
    static std::optional<Date> nextDueTime();

    // The display pass run at the end of every drain (set by the UI: constraints and layout).
    static void setDisplayPassHook(std::function<void()> hook);
    // Runs the display pass now (no-op without a hook).
    static void runDisplayPass();

    // An outside event loop the main loop waits in (a toolkit's, such as the web engine's GLib
    // context), so its events and the main queue share the main thread:
    //  - `wait(timeout)` blocks until one of its events was dispatched, `timeout` seconds passed
    //    (none: no limit) or `wake()` was called; `wake()` is called from any thread, and a wake
    //    that comes before the wait makes the next wait return at once;
    //  - `dispatchPending()` dispatches the events that are ready without blocking;
    //  - `platformCalls()`, when set, counts the calls its events' handlers made into the platform
    //    so far: a wait in which it did not move, with no block queued and no callback due, left
    //    the platform as it was, and `run()` waits again without a drain (no display pass for a
    //    toolkit's own redraw, such as a blinking caret). Unset: every wait is followed by a drain.
    // `run()` waits in it instead of sleeping; `drain()` dispatches its ready events each round.
    struct EventSource {
        std::function<void(std::optional<double> timeout)> wait;
        std::function<void()> wake;
        std::function<void()> dispatchPending;
        std::function<uint64_t()> platformCalls;
    };
    // Installs (or, with null, removes) the event source; any thread.
    static void setEventSource(std::shared_ptr<EventSource> source);

    // Receives what escaped a block, a due callback or the display pass (see above); an empty
    // handler puts the default back. A handler that throws lets that exception leave through the
    // drain/run in progress. Returns the previous handler.
    using EscapedExceptionHandler = std::function<void(std::exception_ptr)>;
    static EscapedExceptionHandler setEscapedExceptionHandler(EscapedExceptionHandler handler);

    static size_t pendingCount();  // queued blocks
    static size_t scheduledCount();  // due callbacks not yet run
};

}  // namespace plat
