#pragma once
// A reference whose last copy lets its object go on the main thread, whichever thread drops it: the
// way to share an object that owns toolkit or web-engine objects (main thread only) when another
// thread may hold a copy for a while, a networking callback above all. Dropped on the main thread,
// or while no main loop is attached (there is then no main thread to go to), the object goes at
// once; dropped anywhere else, a block queued on the main queue lets it go there. So the thread
// that happens to hold the last copy never decides where the object is torn down.
//
//     form_ = plat::releasedOnMain(makeScreen());   // every copy of form_ goes through it
//
// Only the returned reference and the references made from it (copies, weak references locked,
// casts) go through it. The reference it was made from is moved into it and must be the only one
// left outside the main thread; a reference an object makes of itself (`shared_from_this`) shares
// that first count, not this one, so an object shared this way hands no such reference to another
// thread.
// Thread-safety: any thread. A block queued before a drain runs in that drain; one the main queue
// never runs (the host's loop has ended) keeps its object for the rest of the process.

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Object.h"

#include <utility>

namespace plat {

template <class T> Ref<T> releasedOnMain(Ref<T> object) {
    if (!object) return nullptr;
    T* const raw = object.get();
    return Ref<T>(raw, [held = Ref<void>(std::move(object))](T*) mutable {
        if (!MainLoop::isAttached() || MainQueue::isMainThread()) {
            held.reset();
            return;
        }
        MainQueue::async([last = std::move(held)] {});
    });
}

}  // namespace plat
