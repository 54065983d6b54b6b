#pragma once
// A serial queue for tests: blocks wait until the test runs them with `runOne`/`runAll` on its own
// thread, so background work and network completions happen exactly when the test says.
// `sync` runs the waiting blocks and then its own block on the calling thread.
// Exceptions thrown by a block leave through runOne/runAll/sync (the block is gone by then).
// Thread-safety: `async` and the counters from any thread; run it from one thread at a time.

#include "platform/dispatch/SerialQueue.h"

#include <cstddef>
#include <deque>
#include <mutex>

namespace plat {

class ManualQueue : public SerialQueue {
public:
    explicit ManualQueue(std::string label, Qos qos = Qos::Default) : SerialQueue(std::move(label), qos) {}

    void async(std::function<void()> block) override;
    void sync(std::function<void()> block) override;

    // Runs the first waiting block; returns whether there was one.
    bool runOne();
    // Runs blocks until none waits (also those queued meanwhile); returns how many ran.
    size_t runAll();
    size_t pendingCount() const;
    // Drops the waiting blocks without running them.
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> blocks_;
};

}  // namespace plat
