#pragma once
// The only code that talks to the optional card-recognition framework (platform/camera/
// CardsRecognizer.h). The form screen makes one bridge, the first time the user starts a scan, over
// its main container, keeps it for later scans on the same screen and drops it with the screen.
//
//  - `make(container, …, delegate)` creates the framework's recognizer with the bridge as its
//    delegate (result mode 0). Without the framework the bridge has no recognizer and every call
//    does nothing; `make()` gives such a bridge on purpose.
//  - `startScan` / `stopScan`: the recognizer's startCamera / stopCamera.
//  - A report whose `isCompleted` is false changes nothing (the camera keeps running). A completed
//    one is handed over on the main thread, whatever thread the recognizer reports on: the bridge
//    stops the camera, then gives the delegate a ScanData of the result's usable pieces. A report
//    made off the main thread is queued on the main queue (holding the bridge weakly: a bridge
//    dropped meanwhile drops the report). A delegate released before the hand-over: the camera
//    stops and the result is dropped.
// Ownership: the screen owns the bridge, the bridge owns the recognizer and holds the screen
// (delegate) weakly; the recognizer holds the bridge weakly. Releasing the bridge releases the
// recognizer without stopping the camera (the screen stops it first when it needs to).
// Thread-safety: main thread, except `payCardsRecognizer`, which may come from any thread and
// touches no member before it is back on the main thread.

#include "platform/camera/CardsRecognizer.h"
#include "platform/foundation/Object.h"
#include "sdk/CardScanInteropDelegate.h"

#include <memory>
#include <string>

namespace vemo {

class CardScanInterop : public plat::Object, public plat::camera::CardsRecognizerDelegate {
public:
    std::shared_ptr<plat::camera::CardsRecognizer> recognizer;
    plat::Weak<CardScanInteropDelegate> delegate;

    // A bridge without recognizer and without delegate.
    static plat::Ref<CardScanInterop> make();
    static plat::Ref<CardScanInterop> make(plat::Ref<plat::ui::View> container, plat::ui::Color frameColor,
                                           std::string unavailableOrientationMsg,
                                           plat::ui::Color bgColorForUnavailableMsg,
                                           plat::Weak<CardScanInteropDelegate> delegate);

    std::string className() const override { return "CardScanInterop"; }

    void startScan();
    void stopScan();

    void payCardsRecognizer(plat::camera::CardsRecognizer& recognizer,
                            const plat::camera::CardsRecognizerResult& result) override;

    // Whether a class of the framework can be found at all (the scan offer's availability test).
    static bool isRecognizerAvailable();

private:
    void handOver(const plat::Ref<ScanData>& data);
};

}  // namespace vemo
