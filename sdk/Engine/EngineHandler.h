#pragma once
// Runs one payment at a time, from the createPayment answer handed to `Vemo::process` to one of the
// app's two callbacks. On the main queue it decodes the answer into the payment description (DNA),
// builds the payment's server configuration and presents the first screen over the app's view
// controller:
//   forced saved card and saved cards      -> the saved-card form of the first saved card
//   saved cards, or two or more categories -> the payment-method selector (over the app's screen)
//   otherwise                              -> the card form (full screen)
// It receives the selector's choices and the forms' cancellation and calls the app back when the
// payment ends: a decoding failure, a cancellation or an error that closes a form reaches the error
// callback on the main queue; a success reaches the success callback on the networking queue on
// which the payment server answered. Before calling back it drops the payment's generators, screens,
// description and its copy of the public key.
// From its end on nothing of the payment is sent (its configuration refuses every later attempt and
// abandons the one out: VADConfig::endPayment). An end that does not come from the server while
// the server may hold the payment (an attempt out, or one that may have reached it unanswered:
// a close, a time-out, a lost window) does not wait for the request: it is told at once, technical,
// with what came before in its detail (PaymentEnding.h), so the app asks its own server.
//
// A payment is "in process" (a new `process` call is refused) from the accepted `process` call
// until its outcome has been handed to its own callbacks: while its start is pending, while the
// selector, the card form or the saved-card form is open, and after a form has closed until the
// outcome is reported (so a second call can never take over the first one's data or callbacks).
// While one is and the app resigns active, a white cover hides the key window; it goes when the
// app becomes active again (removed by the reference kept, not by tag).
//
// Threads: `updateEngineHandlerData` and `isPaymentInProcess` run on the caller's (processing)
// queue, the completions on whatever queue the form generators call them, everything else on the
// main queue; the handler's fields are guarded by one mutex, and the payment's objects are always
// released on the main queue. Ownership: `Vemo` keeps the handler; generators and screens hold it
// weakly. Create with `create`. Nothing throws out of its main-queue work.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "sdk/CallBack/PaymentCallbacks.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormGeneratorDelegate.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorDelegate.h"
#include "sdk/Model/DNA/DNAProtocol.h"

namespace vemo {

class DNAGeneratorProtocol;
class PaymentFormCardGenerator;
class PaymentFormTokenGenerator;
class PaymentSelectorGenerator;

class EngineHandler : public plat::Object, public PaymentSelectorDelegate, public PaymentFormGeneratorDelegate {
public:
    static plat::Ref<EngineHandler> create(std::string publicKey, plat::Ref<plat::ui::ViewController> context,
                                           std::string createPaymentAnswer, PaymentSuccessCallback onSuccess,
                                           PaymentErrorCallback onError, bool isCardScanEnabled = false);
    ~EngineHandler() override;
    std::string className() const override { return "EngineHandler"; }

    // The data of a new `process` call; the payment's objects are left as they are.
    void updateEngineHandlerData(std::string createPaymentAnswer, std::string publicKey, bool isCardScanEnabled,
                                 plat::Ref<plat::ui::ViewController> context, PaymentSuccessCallback onSuccess,
                                 PaymentErrorCallback onError);
    // Schedules the start of the payment on the main queue and returns the payment's number; the
    // payment is in process from now on, and its outcome is owed until one callback has it.
    std::uint64_t process();
    // A payment has been accepted and its outcome not yet handed to its callbacks. Any thread.
    bool isPaymentInProcess() const;

    static std::int64_t getDNAVersionSupported();
    static constexpr int kSecurityViewTag = 777;

    // The selector's choices (main thread).
    void didCategorySelected(const plat::Ref<Category>& category) override;
    void didPaymentCanceled() override;
    void didTokenSelected(const plat::Ref<Token>& token) override;
    // The user quit a form (main thread).
    void didPaymentCancelSelected() override;

    // The completions of the payment whose outcome is owed (the form generators get completions
    // bound to their own payment). An outcome of no payment, or of one that has ended, goes nowhere.
    void onProcessSuccessCompletion(const VemoResponse& response);
    void onProcessErrorCompletion(const VemoError& error, const std::optional<VemoResponse>& response);

    // Ends payment number `payment` from outside (its window was taken away): its screens are
    // dismissed and the app's error callback gets `error`, once. Nothing happens when that
    // payment's outcome was already given. Main thread.
    void endPayment(std::uint64_t payment, const VemoError& error);
    // How payment number `payment` would be told it ended with `error` (PaymentEnding.h), ending
    // nothing: for an end that cannot wait for the main queue (the display is lost and the process
    // ends next). `error` itself when that payment's outcome was already given. Any thread.
    VemoError endingError(std::uint64_t payment, const VemoError& error) const;

    // The privacy cover (application notifications, main thread).
    void didEnterBackgroundAction();
    void didBecomeActiveAction();

    // For tests: the description and configuration of the current payment.
    plat::Ref<DNAProtocol> dna() const;
    plat::Ref<VADConfig> vadConfig() const;

    EngineHandler(std::string publicKey, plat::Ref<plat::ui::ViewController> context, std::string createPaymentAnswer,
                  PaymentSuccessCallback onSuccess, PaymentErrorCallback onError, bool isCardScanEnabled);

private:
    // What one payment holds; dropped together by the clean-up.
    struct PaymentState {
        plat::Ref<PaymentFormCardGenerator> paymentFormCardGenerator;
        plat::Ref<PaymentFormTokenGenerator> paymentFormTokenGenerator;
        plat::Ref<PaymentSelectorGenerator> paymentSelectorGenerator;
        plat::Ref<plat::ui::ViewController> activeViewController;
        plat::Ref<DNAProtocol> dna;
    };

    void start();
    // Runs a main-queue step; what it throws ends the payment through the error callback (a
    // VemoError as it is, anything else as a technical "MOB_999" without texts).
    void guarded(const std::function<void()>& step);
    void openTokenForm(const plat::Ref<Token>& token);
    static PaymentSuccessCallback successCompletion(const std::weak_ptr<EngineHandler>& weak, std::uint64_t payment);
    static PaymentErrorCallback errorCompletion(const std::weak_ptr<EngineHandler>& weak, std::uint64_t payment);
    void returnFromForm();
    bool shouldShowPaymentSelectorView() const;
    plat::Ref<plat::ui::ViewController> getPaymentSelectorViewController();
    plat::Ref<plat::ui::ViewController> getPaymentFormViewController(const plat::Ref<DNAProtocol>& dna);
    void dismissActiveViewController();
    // Presents `screen` from the app's screen; throws the "MOB_999" presentation error when there
    // is no screen to present from or it refuses the presentation.
    void presentFromContext(const plat::Ref<plat::ui::ViewController>& screen);
    // The app's callbacks of the payment being ended.
    struct AppCallbacks {
        PaymentSuccessCallback onSuccess;
        PaymentErrorCallback onError;
        VADConfig::Sending sending;  // what the payment had sent when it ended
    };
    // When `payment` is the payment whose outcome is owed: drops the payment state and gives that
    // payment's callbacks, read in the same critical section (a `process` accepted right after,
    // from any thread, sets the callbacks of its own payment only). Otherwise nothing.
    std::optional<AppCallbacks> cleanEngineHandler(std::uint64_t payment);
    std::uint64_t owedPayment() const;
    void endWithSuccess(std::uint64_t payment, const VemoResponse& response);
    void endWithError(std::uint64_t payment, const VemoError& error, const std::optional<VemoResponse>& response);
    void endWithCancellation();
    plat::Ref<plat::ui::ViewController> context() const;
    static const DNAGeneratorProtocol& dnaGenerator();

    // Guards every field below it, from state_ to securityView_: `process` reads and sets them on
    // the processing queue, the completions on the networking queues, the rest on the main queue.
    mutable std::mutex mutex_;
    PaymentState state_;
    plat::Ref<VADConfig> vadConfig_;
    plat::Ref<plat::ui::ViewController> contextViewController_;
    std::string formToken_;
    PaymentSuccessCallback onPaymentSuccess_;
    PaymentErrorCallback onPaymentError_;
    std::optional<std::string> publicKey_;
    bool isCardScanEnabled_ = false;
    bool startPending_ = false;  // set by `process`, cleared by the start or the clean-up
    std::uint64_t lastPayment_ = 0;  // number of the last payment `process` started
    std::uint64_t owedPayment_ = 0;  // the payment whose outcome no callback has had yet, or 0
    plat::Weak<plat::ui::View> securityView_;
};

}  // namespace vemo
