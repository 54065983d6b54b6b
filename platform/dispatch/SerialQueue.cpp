/*
 * Keeps a per-thread pointer to the queue whose block is running; nested scopes work because each
 * puts back the pointer it found.
 */
#include "platform/dispatch/SerialQueue.h"

namespace plat {

namespace {
thread_local const SerialQueue* currentQueue = nullptr;
}

SerialQueue::CurrentScope::CurrentScope(const SerialQueue* queue) : previous_(currentQueue) { currentQueue = queue; }

SerialQueue::CurrentScope::~CurrentScope() { currentQueue = previous_; }

bool SerialQueue::isCurrent() const { return currentQueue == this; }

const SerialQueue* SerialQueue::current() { return currentQueue; }

}  // namespace plat
