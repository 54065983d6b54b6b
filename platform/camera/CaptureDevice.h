#pragma once
// Camera authorisation, faked. The status is settable; `requestAccess` keeps the completion (and
// what it captures) until the driver answers, which sets the status (authorized or denied) and
// runs the completion on the queue the test chooses — by default a queue that is not the main
// one, as the platform may. A second request while one is pending is kept too; one answer
// completes them all in order.
// Thread-safety: every member may be called from any thread (state guarded); the completion runs
// on the answering queue, so callers hop to the main queue before touching the screen.

#include <functional>

#include "platform/foundation/Export.h"

namespace plat {
class SerialQueue;
}

namespace plat::camera {

enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
enum class MediaType { video, audio };

class PLAT_EXPORT CaptureDevice {
public:
    static AuthorizationStatus authorizationStatus(MediaType type);
    static void requestAccess(MediaType type, std::function<void(bool granted)> completion);

    // --- test hooks -------------------------------------------------------------------------
    static void setAuthorizationStatus(AuthorizationStatus status);
    static size_t pendingRequests();
    // Sets the status from `granted` and runs every pending completion through `run` (which
    // should hand the block to a queue: the driver passes a serial or manual queue).
    static void answer(bool granted, const std::function<void(std::function<void()>)>& run);
};

}  // namespace plat::camera
