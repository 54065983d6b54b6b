#pragma once
// The test queue factory: makes ManualQueues and keeps every queue it made (so queued work is
// never lost while the test runs), findable by label. When the factory goes, the work its serial
// queues never ran goes with it (also work that holds its own queue, which would otherwise keep
// itself alive). `makeConcurrent` gives ordinary barrier queues (barriers run on the caller's
// thread anyway).
// Thread-safety: any thread; run the queues from the test thread.

#include "platform/dispatch/QueueFactory.h"
#include "platform/testing/ManualQueue.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat {

class ManualQueueFactory : public QueueFactory {
public:
    ManualQueueFactory() = default;
    ~ManualQueueFactory() override;
    ManualQueueFactory(const ManualQueueFactory&) = delete;
    ManualQueueFactory& operator=(const ManualQueueFactory&) = delete;

    std::shared_ptr<SerialQueue> makeSerial(std::string label, Qos qos = Qos::Default) override;
    std::shared_ptr<ConcurrentQueue> makeConcurrent(std::string label) override;

    // Every serial queue made so far, in creation order.
    std::vector<std::shared_ptr<ManualQueue>> serialQueues() const;
    // The queues with this label, in creation order.
    std::vector<std::shared_ptr<ManualQueue>> find(std::string_view label) const;
    // The most recently made queue with this label, or null.
    std::shared_ptr<ManualQueue> latest(std::string_view label) const;
    // Concurrent queues made so far, in creation order.
    std::vector<std::shared_ptr<ConcurrentQueue>> concurrentQueues() const;

    // Runs every queue until none has work left (blocks may queue more on any queue); returns how
    // many blocks ran.
    size_t runAll();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ManualQueue>> serial_;
    std::vector<std::shared_ptr<ConcurrentQueue>> concurrent_;
};

}  // namespace plat
