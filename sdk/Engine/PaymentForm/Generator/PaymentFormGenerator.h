#pragma once
// The root of the payment form generators: one stands behind each payment form. It holds the
// payment's DNA, its server configuration, the two completions and its own server client; builds
// the form screen with the DNA's header values; keeps the pay button and the focus in step with the
// renderers (it observes "KNotificationChangeInRenderValue" and "kNotificationNextFocusRequired"
// from any sender); and runs the payment: pay tap, 3-D Secure, outcome.
//
// Outcomes:
//  - success: the screen is dismissed and cleaned on the main queue; the success completion runs
//    on the client's networking queue (it does not wait for the dismissal);
//  - an error that ends the payment (PaymentOutcome::endsPayment): the screen is dismissed and
//    cleaned, then the error completion runs, both on the main queue;
//  - any other error stays on the form: values marked clear-on-error are cleared, a PSP_002 field is
//    put in error, the banner shows the composed message, the busy overlay goes, and the first
//    field whose value fails its checks (one the error cleared) takes the focus;
//  - after every failed request the configuration's 3-D Secure values are cleared.
// A pay tap while a request is in flight sends nothing. The repeat after 3-D Secure sends the same
// cleaned payment data as the first request. A page that cannot be filled ends with MOB_999.
//
// Ownership: the engine handler owns the generator (plat::Ref, made with `create`); the generator
// owns its screen object and client; the screen, the notification centre, the client's callbacks
// and the engine-handler delegate refer to it weakly. The screen's views and web view are
// main-thread only: it is cleaned on the main thread on every path, also when the last owner lets
// the generator go on the networking queue, and every reference to it the generator keeps or hands
// out (`paymentForm()`, to a networking callback too) is a `plat::releasedOnMain` one, so whichever
// thread drops the last, the screen goes on main.
// Threads: everything on the main thread except `onSuccessCompletion`, `onErrorCompletion` and
// `onAuthenticationRequiredCompletion` (any queue) and `isPaymentFormOpen` (any thread: an atomic
// flag written on the main thread). The screen reference is read under a lock by the networking
// callbacks.

#include "platform/dispatch/Notification.h"
#include "platform/foundation/Object.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Client/VADClient.h"
#include "sdk/Engine/Core/GeneratorProtocol.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormGeneratorDelegate.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormScreen.h"
#include "sdk/Model/DNA/DNAProtocol.h"

#include <vemo/VemoError.h>
#include <vemo/VemoResponse.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace vemo {

class PaymentFormGenerator : public plat::Object, public GeneratorProtocol, public PaymentFormScreenDelegate {
public:
    using SuccessCompletion = std::function<void(const VemoResponse& response)>;
    using ErrorCompletion = std::function<void(const VemoError& error, const std::optional<VemoResponse>& response)>;
    // Makes the form screen (the real one by default; tests give a fake).
    using ScreenFactory = std::function<plat::Ref<PaymentFormScreen>()>;

    static constexpr int txtPANTag = RenderListPlan::txtPANTag;
    static constexpr std::string_view kPaymentMethodToken = "paymentMethodToken";

    ~PaymentFormGenerator() override;

    std::string className() const override { return "PaymentFormGenerator"; }

    plat::Weak<PaymentFormGeneratorDelegate> delegate;

    // Builds the form screen and gives it the DNA's header values.
    plat::Ref<plat::ui::ViewController> generate() override;
    // True from `generate()` until a final outcome has dismissed the form. Any thread.
    bool isPaymentFormOpen() const { return formOpen_.load(); }
    plat::Ref<PaymentFormScreen> paymentForm() const;

    const plat::Ref<DNAProtocol>& activeDNA() const { return activeDNA_; }
    const plat::Ref<VADConfig>& vadConfig() const { return vadConfig_; }
    const plat::Ref<VADClient>& vadClient() const { return vadClient_; }

    // Render list, validation, focus, server field errors.
    virtual void updateRenderListForCard(const Card& card);
    virtual void validatePaymentForm(const plat::Notification& notification);
    virtual void setFocusToNextRender(const plat::Notification& notification);
    virtual void setFieldInError(const VemoError& error);
    // Browser data for the next request.
    virtual plat::Dict getDeviceInfo();

    // PaymentFormScreenDelegate.
    void didExecutePaymentSelected() override;
    void didCancelPaymentSelected() override;
    void didTestCardFormSelected() override {}
    void didAuthenticationRequired(const plat::Any& body) override;
    void didAuthenticationLibraryError(const std::string& message) override;
    void didCardRecognizedByScan(const plat::Ref<ScanData>&) override {}
    void didBrandIdentificationSuccess(const std::optional<BrandEntry>&) override {}
    void didTestCardSelected(const plat::Ref<TestCard>&) override {}

    // The payment to send: see PaymentDataCleaner. None without a screen.
    plat::Ref<Payment> cleanPaymentObjectOfValuesNotPresentInForm() const;
    void executeProcessPaymentRequest(const plat::Ref<Payment>& payment);

    // Answers of the server client (any queue).
    virtual void onSuccessCompletion(const std::optional<plat::Any>& answer);
    virtual void onErrorCompletion(const VemoError& error, const std::optional<plat::Any>& answer);
    virtual void onAuthenticationRequiredCompletion(const plat::Dict& answer);
    virtual void loadAuthenticationComponent(const plat::Dict& answer);

protected:
    PaymentFormGenerator(plat::Ref<DNAProtocol> dna, plat::Ref<VADConfig> vadConfig, SuccessCompletion onSuccess,
                         ErrorCompletion onError, ScreenFactory screenFactory);
    // Registers the two observations; run by the subclasses' `create` once the object is shared.
    void startObserving();
    void setPaymentForm(plat::Ref<PaymentFormScreen> form);
    std::string loggerName() const { return plat::qualifiedName(*this); }
    plat::Weak<PaymentFormGenerator> weakSelf();

private:
    void endPaymentWithError(const VemoError& error, const std::optional<plat::Any>& answer);
    void showErrorOnForm(const VemoError& error);

    plat::Ref<DNAProtocol> activeDNA_;
    plat::Ref<VADConfig> vadConfig_;
    SuccessCompletion onSuccesPaymentCompletion_;
    ErrorCompletion onErrorPaymentCompletion_;
    plat::Ref<VADClient> vadClient_;
    ScreenFactory screenFactory_;

    // Guards paymentForm_: taken away by an outcome on a networking queue and by the destructor
    // on whichever queue lets go last; formOpen_ is read without it.
    mutable std::mutex formMutex_;
    plat::Ref<PaymentFormScreen> paymentForm_;  // written on the main thread only
    std::atomic<bool> formOpen_{false};

    // Main thread only.
    bool requestInFlight_ = false;
    bool finished_ = false;  // the error completion has run
    plat::Ref<Payment> lastSentPayment_;
};

}  // namespace vemo
