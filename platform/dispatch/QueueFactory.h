#pragma once
// Makes the library's private queues (the BIN-range download queue, each HTTP session's callback
// queue, the processing queue). Installed in `Env::queues`; `plat::queues()` falls back to the
// worker-thread factory. Tests install a ManualQueueFactory so queued work runs when they say.
// Thread-safety: factories may be used from any thread.

#include "platform/dispatch/ConcurrentQueue.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/foundation/Export.h"

#include <memory>
#include <string>

namespace plat {

class PLAT_EXPORT QueueFactory {
public:
    virtual ~QueueFactory() = default;
    // A new serial queue on every call (labels need not be unique).
    virtual std::shared_ptr<SerialQueue> makeSerial(std::string label, Qos qos = Qos::Default) = 0;
    // A new barrier queue on every call.
    virtual std::shared_ptr<ConcurrentQueue> makeConcurrent(std::string label);
};

// The installed factory: `Env::current().queues`, or a shared ThreadQueueFactory.
PLAT_EXPORT QueueFactory& queues();

}  // namespace plat
