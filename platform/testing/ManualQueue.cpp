/*
 * Holds blocks in arrival order and runs them on the thread that calls runOne, runAll or sync,
 * with this queue marked as current meanwhile. The lock covers only the deque, so a running block
 * may queue more.
 */
#include "platform/testing/ManualQueue.h"

#include <stdexcept>

namespace plat {

void ManualQueue::async(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
}

void ManualQueue::sync(std::function<void()> block) {
    if (isCurrent()) throw std::logic_error("sync called from a block of its own queue " + label());
    // Keeps serial order: with A and B waiting, sync(C) runs A, B, C.
    runAll();
    CurrentScope current(this);
    block();
}

bool ManualQueue::runOne() {
    std::function<void()> block;
    {
        std::lock_guard lock(mutex_);
        if (blocks_.empty()) return false;
        block = std::move(blocks_.front());
        blocks_.pop_front();
    }
    CurrentScope current(this);
    block();
    return true;
}

size_t ManualQueue::runAll() {
    size_t count = 0;
    while (runOne()) ++count;
    return count;
}

size_t ManualQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

void ManualQueue::clear() {
    // Destroying a block can run destructors that call back into this queue, which would deadlock
    // under the lock.
    std::deque<std::function<void()>> dropped;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    dropped.swap(blocks_);
}

}  // namespace plat
