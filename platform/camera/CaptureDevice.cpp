/*
 * One mutex-guarded record holds the authorisation status and the completions still waiting.
 * Asking for access only appends to the list, whatever the status is at that moment; answering
 * sets the status and empties the list in one locked step, then passes the completions to the
 * caller's runner. Setting the status directly runs nothing.
 */
#include "platform/camera/CaptureDevice.h"

#include <mutex>
#include <vector>

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

namespace plat::camera {

namespace {
struct State {
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    std::vector<std::function<void(bool)>> pending;
};
State& state() {
    static plat::Permanent<State> s;
    // Back to "not determined"; the pending completions (and what they hold) are dropped unrun.
    static const plat::detail::RegisteredReset reset(
        [] {
            // Declared outside the locked block so that the captures are destroyed after the mutex
            // is released; a destructor calling back into this class would otherwise lock it
            // twice.
            std::vector<std::function<void(bool)>> dropped;
            {
                std::lock_guard lock(s->mutex);
                s->status = AuthorizationStatus::notDetermined;
                dropped.swap(s->pending);
            }
        },
        plat::detail::ResetStage::owners);
    return *s;
}
}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatus(MediaType) {
    std::lock_guard lock(state().mutex);
    return state().status;
}

void CaptureDevice::requestAccess(MediaType, std::function<void(bool)> completion) {
    // An empty completion is stored and counted as well; answer skips it.
    std::lock_guard lock(state().mutex);
    state().pending.push_back(std::move(completion));
}

void CaptureDevice::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(state().mutex);
    state().status = status;
}

size_t CaptureDevice::pendingRequests() {
    std::lock_guard lock(state().mutex);
    return state().pending.size();
}

void CaptureDevice::answer(bool granted, const std::function<void(std::function<void()>)>& run) {
    std::vector<std::function<void(bool)>> pending;
    {
        std::lock_guard lock(state().mutex);
        state().status = granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        // After the swap a second answer finds nothing to repeat, and a request made by a running
        // completion waits for the next answer.
        pending.swap(state().pending);
    }
    for (auto& completion : pending)
        if (completion) run([completion, granted] { completion(granted); });
}

}  // namespace plat::camera
