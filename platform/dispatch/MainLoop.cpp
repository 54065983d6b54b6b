/*
 * Runs posted blocks and timed callbacks on one thread, with a display pass after each batch. Work
 * arrives from other code through enqueueOnMain or schedule, which store it under the shared mutex
 * and then wake the loop. drain and advance work through what is ready and return, while run
 * repeats the same drain and sleeps in between, either on the condition variable or inside an
 * event source that wraps a foreign loop. User code is moved or copied out of the shared state and
 * called with the mutex released, so it may post, schedule or cancel.
 */
#include "platform/dispatch/MainLoop.h"

#include "platform/dispatch/MainLoopState.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace plat {

namespace {

// Bounds the display-pass rounds of one drain: a pass that keeps queueing work is a fault.
constexpr int kMaxDisplayRounds = 1000;

// The mutex guards every field except the two atomics. due and dueById hold the same ids at all
// times the mutex is free, so a change to one needs the matching change to the other under the
// same lock.
struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> blocks;
    // Due callbacks ordered by (due time, scheduling order).
    std::map<std::pair<Date, MainLoop::ScheduleId>, std::function<void()>> due;
    // Gives the due time back for an id, which cancel needs to rebuild the (due time, id) key of
    // the other map.
    std::unordered_map<MainLoop::ScheduleId, Date> dueById;
    MainLoop::ScheduleId nextId = 1;
    uint64_t scheduleGeneration = 0;  // wakes the real-time loop when a callback is scheduled
    std::function<void()> displayHook;
    std::shared_ptr<MainLoop::EventSource> eventSource;
    MainLoop::EscapedExceptionHandler escapedHandler;
    bool stopRequested = false;
    // The default thread id means that no thread is attached.
    std::atomic<std::thread::id> mainThread{};
    std::atomic<int> runDepth{0};
};

void dropQueued();

State& state() {
    static plat::Permanent<State> instance;
    static const detail::RegisteredReset reset(dropQueued, detail::ResetStage::queue);
    return *instance;
}

// Drops every queued block and due callback without running them; the display-pass hook stays.
void dropQueued() {
    // Destroy the dropped blocks outside the lock: their captures may post again.
    std::deque<std::function<void()>> blocks;
    std::map<std::pair<Date, MainLoop::ScheduleId>, std::function<void()>> due;
    {
        std::lock_guard lock(state().mutex);
        blocks.swap(state().blocks);
        due.swap(state().due);
        state().dueById.clear();
        // A stop request left over from before the reset would make the next run return after its
        // first drain.
        state().stopRequested = false;
    }
}

// Marks the loop as running for the scope; a nested entry is a fault.
class RunScope {
public:
    explicit RunScope(const char* what) {
        // fetch_add returns the former depth: 0 lets the caller in, while 1 means a loop call is
        // already active. The addition is then undone by hand, because the destructor does not run
        // for an object whose constructor threw.
        if (state().runDepth.fetch_add(1) != 0) {
            state().runDepth.fetch_sub(1);
            throw std::logic_error(std::string("MainLoop::") + what + " called from inside the main loop");
        }
    }
    ~RunScope() { state().runDepth.fetch_sub(1); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// The default escaped-exception handler: one console line naming the exception.
void logEscaped(std::exception_ptr escaped) {
    std::string what = "an exception of unknown type";
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {}
    Console::print({"MainLoop: a block let an exception escape:", what});
}

// Runs code of the loop; what escapes goes to the escaped-exception handler.
void runGuarded(const std::function<void()>& code) {
    try {
        code();
    } catch (...) {
        MainLoop::EscapedExceptionHandler handler;
        {
            std::lock_guard lock(state().mutex);
            // Copied under the lock and called after it, so a handler may itself use MainLoop.
            handler = state().escapedHandler;
        }
        if (handler)
            handler(std::current_exception());
        else
            logEscaped(std::current_exception());
    }
}

bool runOneBlock() {
    std::function<void()> block;
    {
        std::lock_guard lock(state().mutex);
        if (state().blocks.empty()) return false;
        block = std::move(state().blocks.front());
        // The block leaves the queue before it runs, so one that throws is not run again.
        state().blocks.pop_front();
    }
    runGuarded(block);
    return true;
}

// Runs the earliest callback due at the clock's current time; returns whether one ran.
bool runOneDue() {
    std::function<void()> callback;
    Date now = plat::now();
    {
        std::lock_guard lock(state().mutex);
        auto& due = state().due;
        if (due.empty() || due.begin()->first.first > now) return false;
        auto first = due.begin();
        callback = std::move(first->second);
        // The id is read through the iterator, so this must come before the entry is erased. From
        // here on cancel returns false for this id, even when called by the callback itself.
        state().dueById.erase(first->first.second);
        due.erase(first);
    }
    runGuarded(callback);
    return true;
}

// Hands out a shared pointer, which keeps the source alive during a call even if setEventSource
// replaces it meanwhile.
std::shared_ptr<MainLoop::EventSource> eventSource() {
    std::lock_guard lock(state().mutex);
    return state().eventSource;
}

void wakeEventSource() {
    if (auto source = eventSource(); source && source->wake) source->wake();
}

// Whether a block is queued or a callback is due.
bool workReady() {
    std::lock_guard lock(state().mutex);
    return !state().blocks.empty() || (!state().due.empty() && state().due.begin()->first.first <= plat::now());
}

// Must be called without the mutex held; the public callers hold a RunScope instead, which lets
// advance drain several times under one scope. The result counts blocks and due callbacks, not
// source events or display passes.
size_t drainUnlocked() {
    size_t count = 0;
    for (int round = 0; round < kMaxDisplayRounds; ++round) {
        if (auto source = eventSource(); source && source->dispatchPending)
            runGuarded([&source] { source->dispatchPending(); });
        // Blocks go first, and only one due callback runs before the queue is looked at again.
        // With callbacks A and B both due and A posting block X, the order is A, X, B.
        for (;;) {
            while (runOneBlock()) ++count;
            if (!runOneDue()) break;
            ++count;
        }
        runGuarded(&MainLoop::runDisplayPass);
        std::lock_guard lock(state().mutex);
        // The display pass may have queued work or let a callback fall due; another round then
        // runs it and lays out again. After the last permitted round the rest stays queued.
        bool dueNow = !state().due.empty() && state().due.begin()->first.first <= plat::now();
        if (state().blocks.empty() && !dueNow) break;
    }
    return count;
}

}  // namespace

namespace detail {

void enqueueOnMain(std::function<void()> block) {
    {
        std::lock_guard lock(state().mutex);
        state().blocks.push_back(std::move(block));
    }
    // The loop may be sleeping in either of two places, the condition variable or the event
    // source's wait, so both are signalled, after the mutex is released.
    state().wake.notify_all();
    wakeEventSource();
}

std::thread::id mainThreadId() { return state().mainThread.load(); }

}  // namespace detail

void MainLoop::attachToCurrentThread() { state().mainThread.store(std::this_thread::get_id()); }

void MainLoop::detach() { state().mainThread.store(std::thread::id()); }

bool MainLoop::isAttached() { return state().mainThread.load() != std::thread::id(); }

size_t MainLoop::drain() {
    requireMainThread("MainLoop::drain");
    RunScope scope("drain");
    return drainUnlocked();
}

bool MainLoop::runOne() {
    requireMainThread("MainLoop::runOne");
    RunScope scope("runOne");
    return runOneBlock();
}

void MainLoop::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("MainLoop::advance needs a finite, non-negative duration");
    VirtualClock* clock = virtualClock();
    if (!clock) throw std::logic_error("MainLoop::advance needs a VirtualClock in Env::clock");
    requireMainThread("MainLoop::advance");
    RunScope scope("advance");
    // Fixed before the first drain, so time is counted from the moment of the call. With the clock
    // at 10, advance(5) and callbacks due at 12 and 20, the clock is set to 12, the first callback
    // runs, 20 lies beyond 15, and the clock ends at 15.
    Date target = clock->now() + seconds;
    drainUnlocked();
    for (;;) {
        // Asked again on each turn because a callback may have scheduled another one that also
        // falls before the target.
        std::optional<Date> next = nextDueTime();
        if (!next || *next > target) break;
        // An entry already overdue must not turn the clock back.
        if (*next > clock->now()) clock->set(*next);
        drainUnlocked();
    }
    clock->set(target);
    drainUnlocked();
}

void MainLoop::run() {
    std::thread::id none;
    state().mainThread.compare_exchange_strong(none, std::this_thread::get_id());  // attach if nobody did
    requireMainThread("MainLoop::run");
    RunScope scope("run");
    bool drainNeeded = true;
    for (;;) {
        if (drainNeeded) drainUnlocked();
        drainNeeded = true;
        if (auto source = eventSource(); source && source->wait) {
            // A plain count and a flag, not an optional: g++ 12 at -O2 takes the optional's value for
            // possibly uninitialised and stops a -Werror build.
            const bool counted = static_cast<bool>(source->platformCalls);
            const uint64_t calls = counted ? source->platformCalls() : 0;
            std::optional<double> timeout;
            {
                std::lock_guard lock(state().mutex);
                // Checked after a drain, so a stop made before run was entered still lets one
                // drain happen. Clearing the flag allows run to be called again.
                if (state().stopRequested) {
                    state().stopRequested = false;
                    return;
                }
                // A block posted since the drain is run at once instead of being left waiting
                // behind the source.
                if (!state().blocks.empty()) continue;
                Clock& clock = plat::clock();
                // A passed due time gives a zero timeout, not a negative one: due 12.0 at clock
                // 11.5 gives 0.5, at 12.3 gives 0. With a virtual clock or nothing scheduled the
                // timeout stays absent.
                if (!state().due.empty() && !clock.isVirtual())
                    timeout = std::max(0.0, state().due.begin()->first.first - clock.now());
            }
            runGuarded([&source, &timeout] { source->wait(timeout); });
            // Nothing reached the platform and nothing of its own is ready: nothing to lay out again.
            if (counted && source->platformCalls() == calls) drainNeeded = workReady();
            continue;
        }
        std::unique_lock lock(state().mutex);
        // Noted under the same lock that reads the due times. If the loop sleeps for 60 s and a
        // callback is scheduled for 1 s from now, the changed number ends the wait and the delay
        // is computed afresh.
        uint64_t seen = state().scheduleGeneration;
        auto woken = [seen] {
            return state().stopRequested || !state().blocks.empty() || state().scheduleGeneration != seen;
        };
        Clock& clock = plat::clock();
        if (state().due.empty() || clock.isVirtual()) {
            // A virtual clock moves only when someone moves it: then only queued work wakes us.
            state().wake.wait(lock, woken);
        } else {
            double delay = state().due.begin()->first.first - clock.now();
            // A single sleep lasts at most an hour; for a callback two hours away the loop wakes,
            // finds nothing due and sleeps again. A delay of zero or less skips the wait and goes
            // straight to the next drain.
            if (delay > 0) state().wake.wait_for(lock, std::chrono::duration<double>(std::min(delay, 3600.0)), woken);
        }
        if (state().stopRequested) {
            state().stopRequested = false;
            return;
        }
    }
}

void MainLoop::stop() {
    {
        std::lock_guard lock(state().mutex);
        state().stopRequested = true;
    }
    state().wake.notify_all();
    wakeEventSource();
}

MainLoop::ScheduleId MainLoop::schedule(Date due, std::function<void()> callback) {
    ScheduleId id;
    {
        std::lock_guard lock(state().mutex);
        // Ids only grow, so callbacks with equal due times run in the order they were scheduled. A
        // due time in the past is accepted and runs at the next drain.
        id = state().nextId++;
        state().due.emplace(std::make_pair(due, id), std::move(callback));
        state().dueById.emplace(id, due);
        ++state().scheduleGeneration;
    }
    state().wake.notify_all();
    wakeEventSource();
    return id;
}

bool MainLoop::cancel(ScheduleId id) {
    // Locals are destroyed in reverse order, so this has to stay above the lock guard.
    std::function<void()> dropped;  // destroyed outside the lock
    std::lock_guard lock(state().mutex);
    auto found = state().dueById.find(id);
    // Unknown ids, callbacks already started and those cancelled before all end here.
    if (found == state().dueById.end()) return false;
    auto entry = state().due.find({found->second, id});
    dropped = std::move(entry->second);
    state().due.erase(entry);
    state().dueById.erase(found);
    return true;
}

std::optional<Date> MainLoop::nextDueTime() {
    std::lock_guard lock(state().mutex);
    if (state().due.empty()) return std::nullopt;
    return state().due.begin()->first.first;
}

void MainLoop::setDisplayPassHook(std::function<void()> hook) {
    std::lock_guard lock(state().mutex);
    state().displayHook = std::move(hook);
}

void MainLoop::runDisplayPass() {
    std::function<void()> hook;
    {
        std::lock_guard lock(state().mutex);
        // Runs from a copy with the mutex free, so the hook may post blocks or replace itself.
        hook = state().displayHook;
    }
    if (hook) hook();
}

void MainLoop::setEventSource(std::shared_ptr<EventSource> source) {
    std::lock_guard lock(state().mutex);
    state().eventSource = std::move(source);
}

MainLoop::EscapedExceptionHandler MainLoop::setEscapedExceptionHandler(EscapedExceptionHandler handler) {
    std::lock_guard lock(state().mutex);
    // The caller gets the previous handler and can put it back later; installing an empty one
    // returns to the console line.
    std::swap(state().escapedHandler, handler);
    return handler;
}

size_t MainLoop::pendingCount() {
    std::lock_guard lock(state().mutex);
    return state().blocks.size();
}

size_t MainLoop::scheduledCount() {
    std::lock_guard lock(state().mutex);
    return state().due.size();
}

}  // namespace plat
