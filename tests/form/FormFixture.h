#pragma once
// Shared fixture of the payment form screen tests: the fake environment, a 375×667 screen, a
// screen built from the nib "PaymentForm" with its view loaded, and a delegate that records
// every call.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Screen.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/CardScanFlow.h"
#include "sdk/Engine/PaymentForm/KeyboardAvoidance.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/Notifications.h"
#include "tests/support/ScreenFixture.h"

namespace vemo::test {

class RecordingFormDelegate : public PaymentFormDelegate {
public:
    void didExecutePaymentSelected() override { calls.push_back("pay"); }
    void didCancelPaymentSelected() override { calls.push_back("cancel"); }
    void didTestCardFormSelected() override { calls.push_back("testCard"); }
    void didAuthenticationRequired(const plat::Any& body) override {
        calls.push_back("success");
        bodies.push_back(body);
    }
    void didAuthenticationLibraryError(const std::string& message) override { calls.push_back("error:" + message); }
    void didCardRecognizedByScan(const plat::Ref<ScanData>& data) override {
        calls.push_back("scan");
        scans.push_back(data);
    }
    std::vector<std::string> calls;
    std::vector<plat::Any> bodies;
    std::vector<plat::Ref<ScanData>> scans;
};

class FormTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        delegate = std::make_shared<RecordingFormDelegate>();
    }
    void TearDown() override {
        if (screen) screen->cleanPaymentFormReference();
        drain();
        screen.reset();
        root.reset();
        window.reset();
        ScreenFixture::TearDown();
    }
    // The "payment in process" flag of each validation request the screen posts, from
    // `recordValidations` until `stopRecordingValidations`.
    std::vector<bool> validationPosts;
    void recordValidations() {
        validationPosts.clear();
        plat::NotificationCenter::defaultCenter().addObserver(
            this, {}, NotificationName::DidPaymentFormValidationRequired, nullptr,
            [this](const plat::Notification& n) { validationPosts.push_back(readIsPaymentInProcess(n)); });
    }
    void stopRecordingValidations() { plat::NotificationCenter::defaultCenter().removeObserver(this); }
    // A screen presented full screen over a root screen in the key window.
    plat::Ref<PaymentFormViewController> presentScreen() {
        window = keyWindow();
        root = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(root);
        if (!screen) {
            screen = PaymentFormViewController::make();
            screen->setDelegate(delegate);
        }
        screen->setModalPresentationStyle(plat::ui::ModalPresentationStyle::fullScreen);
        root->present(screen, false);
        drain();
        return screen;
    }
    // A screen with its view loaded (the set-up on load has run).
    plat::Ref<PaymentFormViewController> loadScreen() {
        screen = PaymentFormViewController::make();
        screen->setDelegate(delegate);
        screen->view();
        return screen;
    }
    // The origin of pages loaded with the SDK bundle's address (a file address: opaque).
    static plat::web::FrameInfo pageFrame() { return {true, "null", std::nullopt}; }

    std::shared_ptr<RecordingFormDelegate> delegate;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> root;
    plat::Ref<PaymentFormViewController> screen;
};

}  // namespace vemo::test
