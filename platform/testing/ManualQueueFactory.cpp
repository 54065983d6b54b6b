/*
 * Makes queues and keeps a shared pointer to each, so tests can find them by label and run their
 * work. The lists are handed out as copies, so the factory's mutex is not held while blocks run
 * and a block may ask for new queues.
 */
#include "platform/testing/ManualQueueFactory.h"

namespace plat {

ManualQueueFactory::~ManualQueueFactory() {
    for (const auto& queue : serial_) queue->clear();
}

std::shared_ptr<SerialQueue> ManualQueueFactory::makeSerial(std::string label, Qos qos) {
    auto queue = std::make_shared<ManualQueue>(std::move(label), qos);
    std::lock_guard lock(mutex_);
    serial_.push_back(queue);
    return queue;
}

std::shared_ptr<ConcurrentQueue> ManualQueueFactory::makeConcurrent(std::string label) {
    auto queue = std::make_shared<ConcurrentQueue>(std::move(label));
    std::lock_guard lock(mutex_);
    concurrent_.push_back(queue);
    return queue;
}

std::vector<std::shared_ptr<ManualQueue>> ManualQueueFactory::serialQueues() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

std::vector<std::shared_ptr<ManualQueue>> ManualQueueFactory::find(std::string_view label) const {
    std::vector<std::shared_ptr<ManualQueue>> found;
    std::lock_guard lock(mutex_);
    for (const auto& queue : serial_)
        if (queue->label() == label) found.push_back(queue);
    return found;
}

// Searches from the newest end, because several queues may share a label.
std::shared_ptr<ManualQueue> ManualQueueFactory::latest(std::string_view label) const {
    std::lock_guard lock(mutex_);
    for (auto it = serial_.rbegin(); it != serial_.rend(); ++it)
        if ((*it)->label() == label) return *it;
    return nullptr;
}

std::vector<std::shared_ptr<ConcurrentQueue>> ManualQueueFactory::concurrentQueues() const {
    std::lock_guard lock(mutex_);
    return concurrent_;
}

// One pass is not enough, since a block may queue work on a queue already visited. If only B has a
// block and it queues one on the earlier A, the passes run 1, 1 and 0 blocks and the result is 2.
// The list is fetched again for each pass, so queues made by running blocks are included.
size_t ManualQueueFactory::runAll() {
    size_t count = 0;
    for (;;) {
        size_t round = 0;
        for (const auto& queue : serialQueues()) round += queue->runAll();
        if (round == 0) return count;
        count += round;
    }
}

// Adds up the queues one after another, so the sum is exact only while no other thread queues or
// runs work.
size_t ManualQueueFactory::pendingCount() const {
    size_t count = 0;
    for (const auto& queue : serialQueues()) count += queue->pendingCount();
    return count;
}

}  // namespace plat
