#pragma once
// The production queue factory: every serial queue has its own worker thread. The queue's
// destructor lets the worker finish the blocks already queued and joins it (when the last Ref goes
// on the worker itself, the thread is detached and ends after those blocks). An exception that
// escapes a block is reported on stderr with the queue's label; the queue keeps running. Each
// block runs as `ProcessExit::Work`: the process's exit waits for a running block (bounded), and
// once it has begun no further block runs (they are kept, not destroyed: see ProcessExit.h) and an
// idle worker ends at once (held until the process ends, as every library thread then is).
// Thread-safety: any thread.

#include "platform/dispatch/QueueFactory.h"
#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT ThreadQueueFactory : public QueueFactory {
public:
    std::shared_ptr<SerialQueue> makeSerial(std::string label, Qos qos = Qos::Default) override;
};

}  // namespace plat
