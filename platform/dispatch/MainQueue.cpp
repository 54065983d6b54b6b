/*
 * Hands blocks to the main loop's queue and compares thread ids to tell whether the caller is
 * already on the main thread. The debug check uses the same comparison and reports through one
 * process-wide handler guarded by handlerMutex.
 */
#include "platform/dispatch/MainQueue.h"

#include "platform/dispatch/MainLoopState.h"
#include "platform/foundation/Permanent.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace plat {

void MainQueue::async(std::function<void()> block) { detail::enqueueOnMain(std::move(block)); }

bool MainQueue::isMainThread() {
    std::thread::id main = detail::mainThreadId();
    // A default-constructed id stands for no thread, so this is false while no main thread is set.
    return main != std::thread::id() && main == std::this_thread::get_id();
}

void MainQueue::executeOnMainThread(std::function<void()> block) {
    if (isMainThread())
        block();
    else
        async(std::move(block));
}

namespace {
std::mutex handlerMutex;
MainThreadViolationHandler& violationHandler() {
    static plat::Permanent<MainThreadViolationHandler> handler;
    return *handler;
}
}  // namespace

MainThreadViolationHandler setMainThreadViolationHandler(MainThreadViolationHandler handler) {
    std::lock_guard lock(handlerMutex);
    return std::exchange(violationHandler(), std::move(handler));
}

void requireMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    if (detail::mainThreadId() == std::thread::id() || MainQueue::isMainThread()) return;
    // Copied under the lock and called after its release, so a handler may itself call
    // setMainThreadViolationHandler without deadlocking.
    MainThreadViolationHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = violationHandler();
    }
    if (handler) {
        handler(what);
        return;
    }
    std::fprintf(stderr, "requireMainThread: %s called off the main thread\n", what ? what : "");
    std::abort();
#endif
}

}  // namespace plat
