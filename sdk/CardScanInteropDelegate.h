#pragma once
// Receiver of a finished card scan (the payment form screen). Called on the main thread, after
// the camera has been stopped, with the usable pieces of the result (see ScanData). Held weakly by
// the card-scan bridge.

#include "platform/foundation/Object.h"
#include "sdk/ScanData.h"

namespace vemo {

class CardScanInteropDelegate {
public:
    virtual ~CardScanInteropDelegate() = default;
    virtual void didRecognize(const plat::Ref<ScanData>& scanData) = 0;
};

}  // namespace vemo
