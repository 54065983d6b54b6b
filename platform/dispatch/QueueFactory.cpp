/*
 * Looks up the installed factory on every queues() call, so a change in Env affects later calls,
 * while queues already made stay as they are.
 */
#include "platform/dispatch/QueueFactory.h"

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

namespace plat {

std::shared_ptr<ConcurrentQueue> QueueFactory::makeConcurrent(std::string label) {
    return std::make_shared<ConcurrentQueue>(std::move(label));
}

QueueFactory& queues() {
    static plat::Permanent<ThreadQueueFactory> fallback;
    QueueFactory* installed = Env::current().queues.get();
    return installed ? *installed : *fallback;
}

}  // namespace plat
