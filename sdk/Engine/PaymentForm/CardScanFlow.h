#pragma once
// The payment form's card-scan flow: asks for the camera (once; the answer may come on any queue),
// tells a refusal with an alert that leads to the settings, makes the scan bridge over the form's
// main container on the first scan and keeps it for later ones, holds the form in portrait while
// the scanner is open, and passes a completed scan on.
//
// Ownership: owned by the form screen; owns the scan bridge (CardScanInterop), which holds the flow
// weakly as its delegate. The host callbacks are the form's own and hold the form weakly.
// Threads: main thread, except `didRecognize`, which may come from the bridge's thread, and the
// camera-permission answer, which may come on any queue: everything they do on the form hops to
// the main queue first.

#include "platform/foundation/Object.h"
#include "sdk/CardScanInteropDelegate.h"

#include <functional>
#include <memory>

namespace plat::ui {
class View;
class ViewController;
}  // namespace plat::ui

namespace vemo {

class CardScanInterop;
class ScanData;

class CardScanFlow final : public CardScanInteropDelegate, public std::enable_shared_from_this<CardScanFlow> {
public:
    // What the flow needs of its form, each called on the main thread.
    struct Host {
        // Turns the form's auto focus off and puts the keyboard away.
        std::function<void()> suspendFocus;
        // The view the scanner is shown over (the form's main container).
        std::function<plat::Ref<plat::ui::View>()> container;
        // Presents `alert` over the form.
        std::function<void(const plat::Ref<plat::ui::ViewController>& alert)> present;
        // A completed scan, passed on unchanged.
        std::function<void(const plat::Ref<ScanData>& data)> onScan;
    };

    void setHost(Host host) { host_ = std::move(host); }

    // The user asked for a scan: asks for the camera when it was never asked, then starts the
    // scanner, or tells the refusal.
    void start();
    // Closes an open scanner (the camera stops); false when none was open.
    bool cancel();
    // Drops the scan bridge (the form is over).
    void release() { recognizer_ = nullptr; }
    void didRecognize(const plat::Ref<ScanData>& data) override;

    bool isRecognizerViewOpen() const { return isRecognizerViewOpen_; }
    const plat::Ref<CardScanInterop>& recognizer() const { return recognizer_; }

private:
    void startCardScan();
    void showCameraAccessDeniedMsg();

    Host host_;
    plat::Ref<CardScanInterop> recognizer_;
    bool isRecognizerViewOpen_ = false;
};

}  // namespace vemo
