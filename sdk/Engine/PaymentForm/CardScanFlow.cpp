/*
 * Takes a card scan from the user's request to the recognized data: `start` settles the camera
 * permission, `startCardScan` opens the scanner, and `didRecognize` or `cancel` ends the scan. The
 * posted steps hold the flow weakly, so a flow freed between two of them simply stops there.
 * `isRecognizerViewOpen_` ties the steps together, telling `cancel` whether there is a scan to
 * stop. `setHost` belongs before `start`, as callbacks that are not set are skipped.
 */
#include "sdk/Engine/PaymentForm/CardScanFlow.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Url.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "sdk/CardScanInterop.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using plat::Ref;
using plat::Weak;
namespace ui = plat::ui;

void CardScanFlow::start() {
    Weak<CardScanFlow> weak = weak_from_this();
    // Posted before the permission is looked at, so on the main queue it runs ahead of the step
    // that opens the scanner or presents the alert.
    plat::MainQueue::async([weak] {
        if (auto flow = weak.lock(); flow && flow->host_.suspendFocus) flow->host_.suspendFocus();
    });
    auto startOnMain = [weak] {
        plat::MainQueue::async([weak] {
            if (auto flow = weak.lock()) flow->startCardScan();
        });
    };
    // The alert is built and shown on the main thread, whatever thread the answer arrives on.
    auto deniedOnMain = [weak] {
        plat::MainQueue::async([weak] {
            if (auto flow = weak.lock()) flow->showCameraAccessDeniedMsg();
        });
    };
    switch (plat::camera::CaptureDevice::authorizationStatus(plat::camera::MediaType::video)) {
    case plat::camera::AuthorizationStatus::notDetermined:
        plat::camera::CaptureDevice::requestAccess(plat::camera::MediaType::video,
                                                   [startOnMain, deniedOnMain](bool granted) {
                                                       if (granted)
                                                           startOnMain();
                                                       else
                                                           deniedOnMain();
                                                   });
        break;
    case plat::camera::AuthorizationStatus::authorized: startOnMain(); break;
    default: showCameraAccessDeniedMsg(); break;
    }
}

void CardScanFlow::startCardScan() {
    Weak<CardScanFlow> weak = weak_from_this();
    plat::MainQueue::async([weak] {
        auto flow = weak.lock();
        if (!flow) return;
        if (flow->host_.suspendFocus) flow->host_.suspendFocus();
        // Later scans reuse this bridge, and with it the container, colour and texts read at the
        // first scan, until `release` drops it.
        if (!flow->recognizer_) {
            const ui::Color primary = ThemeResource::getSdkPrimaryColor();
            flow->recognizer_ =
                CardScanInterop::make(flow->host_.container ? flow->host_.container() : nullptr, primary,
                                      kLangUnavailableModeText(), primary, Weak<CardScanInteropDelegate>(flow));
        }
        // Set before `startScan`, so that a result arriving during that call clears the flag last
        // and it does not stay true.
        flow->isRecognizerViewOpen_ = true;
        if (ui::Device::current().orientation() != ui::DeviceOrientation::portrait)
            ui::Device::current().setOrientation(ui::DeviceOrientation::portrait);
        if (flow->host_.suspendFocus) flow->host_.suspendFocus();
        flow->recognizer_->startScan();
    });
}

void CardScanFlow::showCameraAccessDeniedMsg() {
    auto alert = ui::AlertController::make(std::string(), kLangCameraDeniedMsgText(), ui::AlertStyle::alert);
    alert->addAction(ui::AlertAction::make(kLangSettingsText(), ui::AlertActionStyle::default_, [](ui::AlertAction&) {
        auto url = plat::Url::parse(ui::Application::openSettingsURLString);
        if (url && ui::Application::shared().canOpenURL(*url)) ui::Application::shared().open(*url);
    }));
    alert->addAction(ui::AlertAction::make(kLangCancelActionText(), ui::AlertActionStyle::default_));
    Weak<CardScanFlow> weak = weak_from_this();
    // The block holds the alert strongly, which keeps it alive until it is presented.
    plat::MainQueue::async([weak, alert] {
        if (auto flow = weak.lock(); flow && flow->host_.present) flow->host_.present(alert);
    });
}

bool CardScanFlow::cancel() {
    if (!isRecognizerViewOpen_) return false;
    // `release` drops the bridge without touching the flag, so the bridge can be null here while
    // the flag is still true.
    if (recognizer_) recognizer_->stopScan();
    isRecognizerViewOpen_ = false;
    return true;
}

void CardScanFlow::didRecognize(const Ref<ScanData>& data) {
    // Cleared before the form hears of the result, so a `cancel` made from `onScan` returns false
    // and does not stop the scanner again.
    isRecognizerViewOpen_ = false;
    if (host_.onScan) host_.onScan(data);
}

}  // namespace vemo
