#pragma once
// A serial queue: blocks run one at a time, in submission order, never on the main thread.
// Made by the installed QueueFactory (`plat::queues().makeSerial(label, qos)`): worker threads in
// production, ManualQueue in tests. Whoever holds the Ref owns the queue; blocks already queued
// still run when the last Ref goes (a worker queue finishes them before its thread is joined).
// Thread-safety: `async`, `sync`, `label`, `qos`, `isCurrent` from any thread. Every hand-off
// goes through the queue's mutex, so data written before `async`/`sync` is visible to the block
// and data written by the block is visible after `sync` returns.

#include <functional>
#include <string>

#include "platform/foundation/Export.h"

namespace plat {

// Quality of service; only a hint for worker threads.
enum class Qos { Background, Utility, Default, UserInitiated, UserInteractive };

class PLAT_EXPORT SerialQueue {
public:
    virtual ~SerialQueue() = default;

    // Queues `block`; returns at once.
    virtual void async(std::function<void()> block) = 0;
    // Runs `block` on the queue after the blocks queued before it and waits for it; rethrows what
    // the block throws. Calling it from a block of the same queue throws std::logic_error
    // (it would wait for itself for ever).
    virtual void sync(std::function<void()> block) = 0;

    const std::string& label() const { return label_; }
    Qos qos() const { return qos_; }

    // True while the calling thread is running a block of this queue.
    bool isCurrent() const;
    // The queue whose block the calling thread is running, or null.
    static const SerialQueue* current();

protected:
    SerialQueue(std::string label, Qos qos) : label_(std::move(label)), qos_(qos) {}

    // Marks the calling thread as running a block of `queue` for the scope's lifetime.
    class CurrentScope {
    public:
        explicit CurrentScope(const SerialQueue* queue);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        const SerialQueue* previous_;
    };

private:
    std::string label_;
    Qos qos_;
};

}  // namespace plat
