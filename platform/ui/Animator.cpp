/*
 * Runs animation blocks synchronously and tracks each animation until its completion is delivered.
 * run stores a record, opens a pending entry and calls the block, while view setters report
 * through noteChange; it then books the completion on the main queue or on the clock. Both routes,
 * and cutShort, end in complete, which removes the entry before calling out. They share one
 * process-wide State, whose generation number makes callbacks booked before a reset return early.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/View.h"

namespace plat::ui {

namespace {

// run trims once the list holds 1,024 records: it keeps the newest 511 and the one being added
// makes 512, so the costly erase at the front happens only once in several hundred runs.
constexpr size_t kKeptRecords = 512;

struct Pending {
    std::function<void(bool)> completion;
    std::vector<Weak<View>> touched;
    // Passed to the completion. cutShort turns it false, and also reads it to skip animations it
    // has already ended.
    bool finished = true;
    bool queued = false;  // the completion is on the main queue already
    // 0 means no timer is booked.
    MainLoop::ScheduleId scheduleId = 0;
};

struct State {
    Animator::Mode mode = Animator::Mode::immediate;
    std::vector<AnimationRecord> records;
    std::map<uint64_t, Pending> pending;
    std::vector<uint64_t> open;  // animations whose block is running (nested calls)
    uint64_t nextId = 1;
    uint64_t generation = 0;  // bumped by reset, so stale queued blocks do nothing
};

// Drops records, pending completions and the mode (back to immediate).
void reset(State& s) {
    // Timers must be cancelled while their ids are still at hand. Blocks already on the main queue
    // stay there, and the generation bump below disarms them.
    for (auto& [id, p] : s.pending)
        if (p.scheduleId) MainLoop::cancel(p.scheduleId);
    s.pending.clear();
    s.records.clear();
    s.open.clear();
    s.mode = Animator::Mode::immediate;
    // nextId is left running, so an id from before the reset never matches a newer animation, and
    // run can tell from its missing id that the block caused a reset.
    ++s.generation;
}

State& state() {
    static plat::Permanent<State> s;
    static const plat::detail::RegisteredReset registered([] { reset(*s); });
    return *s;
}

void complete(uint64_t generation, uint64_t id) {
    State& s = state();
    if (generation != s.generation) return;
    auto it = s.pending.find(id);
    if (it == s.pending.end()) return;
    // Moved out and erased before the call, so the completion no longer counts as pending and may
    // itself start, cut short or reset animations without touching p.
    Pending p = std::move(it->second);
    s.pending.erase(it);
    if (p.completion) p.completion(p.finished);
}

void queueCompletion(uint64_t id) {
    Pending& p = state().pending[id];
    // cutShort can hit an animation whose completion already waits on the queue. It isn't posted
    // twice; the waiting block reads finished when it runs, so it still reports false.
    if (p.queued) return;
    p.queued = true;
    uint64_t generation = state().generation;
    MainQueue::async([generation, id] { complete(generation, id); });
}

}  // namespace

void Animator::setMode(Mode mode) {
    PLAT_UI_MAIN();
    state().mode = mode;
}
Animator::Mode Animator::mode() { return state().mode; }
size_t Animator::pendingCount() { return state().pending.size(); }
const std::vector<AnimationRecord>& Animator::records() { return state().records; }

void Animator::noteChange(View& view) {
    State& s = state();
    if (s.open.empty()) return;
    Weak<View> weak = std::dynamic_pointer_cast<View>(view.weak_from_this().lock());
    if (weak.expired()) return;  // still being constructed
    // In nested blocks the view joins the outer animations as well as the inner one. A reset
    // empties open along with pending, so the lookup by id doesn't revive a dropped entry.
    for (uint64_t id : s.open) s.pending[id].touched.push_back(weak);
}

void Animator::run(AnimationRecord record, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    PLAT_UI_MAIN();
    State& s = state();
    record.hasCompletion = static_cast<bool>(completion);
    // The latest only: an app that runs for hours animates without end.
    if (s.records.size() >= 2 * kKeptRecords)
        s.records.erase(s.records.begin(), s.records.end() - std::ptrdiff_t(kKeptRecords - 1));
    s.records.push_back(record);
    uint64_t id = s.nextId++;
    s.pending[id].completion = std::move(completion);
    s.open.push_back(id);
    // Closes the animation however run is left, an exception from the block included. It removes
    // by id instead of popping, because a reset inside the block may have emptied the list.
    struct Close {
        uint64_t id;
        ~Close() {
            auto& open = state().open;
            open.erase(std::remove(open.begin(), open.end(), id), open.end());
        }
    } close{id};
    if (animations) animations();
    if (s.pending.find(id) == s.pending.end()) return;  // reset inside the block
    // The mode is read after the block, so a setMode call inside it already applies to this
    // animation.
    if (s.mode == Mode::immediate) {
        queueCompletion(id);
    } else {
        uint64_t generation = s.generation;
        // A negative sum counts as zero: delay 0.1 with duration 0.3 is due 0.4 after now, while
        // delay -1 with duration 0.3 is due at now.
        s.pending[id].scheduleId = MainLoop::schedule(plat::now() + std::max(0.0, record.delay + record.duration),
                                                      [generation, id] { complete(generation, id); });
    }
}

size_t Animator::cutShort(View& view) {
    PLAT_UI_MAIN();
    State& s = state();
    std::vector<uint64_t> hit;
    for (auto& [id, p] : s.pending) {
        if (!p.finished) continue;  // already cut short
        bool touches = std::any_of(p.touched.begin(), p.touched.end(), [&](const Weak<View>& w) {
            auto v = w.lock();
            return v && v->isDescendant(view);
        });
        if (touches) hit.push_back(id);
    }
    for (uint64_t id : hit) {
        Pending& p = s.pending[id];
        p.finished = false;
        // Without its timer the animation has only the queued block left to deliver it.
        if (p.scheduleId) {
            MainLoop::cancel(p.scheduleId);
            p.scheduleId = 0;
        }
        queueCompletion(id);
    }
    return hit.size();
}

// --- View's animation entry points ---------------------------------------------------------------

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    AnimationRecord r;
    r.duration = duration;
    Animator::run(r, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
    AnimationRecord r;
    r.duration = duration;
    r.delay = delay;
    r.options = options;
    Animator::run(r, animations, std::move(completion));
}

void View::animateSpring(double duration, double delay, double damping, double velocity, unsigned options,
                         std::function<void()> animations, std::function<void(bool)> completion) {
    AnimationRecord r;
    r.kind = AnimationKind::spring;
    r.duration = duration;
    r.delay = delay;
    r.options = options;
    r.damping = damping;
    r.velocity = velocity;
    Animator::run(r, animations, std::move(completion));
}

}  // namespace plat::ui
