#include "sdk/Engine/EngineHandler.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/VemoMobError.h>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Engine/PaymentEnding.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormCardGenerator.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormTokenGenerator.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Util/SDKLogger.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

EngineHandler::EngineHandler(std::string publicKey, Ref<ViewController> context, std::string createPaymentAnswer,
                             PaymentSuccessCallback onSuccess, PaymentErrorCallback onError, bool isCardScanEnabled)
    : contextViewController_(std::move(context)),
      formToken_(std::move(createPaymentAnswer)),
      onPaymentSuccess_(std::move(onSuccess)),
      onPaymentError_(std::move(onError)),
      publicKey_(std::move(publicKey)),
      isCardScanEnabled_(isCardScanEnabled) {}

Ref<EngineHandler> EngineHandler::create(std::string publicKey, Ref<ViewController> context,
                                         std::string createPaymentAnswer, PaymentSuccessCallback onSuccess,
                                         PaymentErrorCallback onError, bool isCardScanEnabled) {
    auto handler =
        std::make_shared<EngineHandler>(std::move(publicKey), std::move(context), std::move(createPaymentAnswer),
                                        std::move(onSuccess), std::move(onError), isCardScanEnabled);
    std::weak_ptr<EngineHandler> weak = handler;
    auto& center = plat::NotificationCenter::defaultCenter();
    center.addObserver(handler.get(), weak, kApplicationWillResignActiveNotification, nullptr,
                       [weak](const plat::Notification&) {
                           if (auto self = weak.lock()) self->didEnterBackgroundAction();
                       });
    center.addObserver(handler.get(), weak, kApplicationDidBecomeActiveNotification, nullptr,
                       [weak](const plat::Notification&) {
                           if (auto self = weak.lock()) self->didBecomeActiveAction();
                       });
    return handler;
}

EngineHandler::~EngineHandler() {
    SDKLogger::log("EngineHandler deinit");
    auto& center = plat::NotificationCenter::defaultCenter();
    center.removeObserver(this, kApplicationWillResignActiveNotification);
    center.removeObserver(this, kApplicationDidBecomeActiveNotification);
}

const DNAGeneratorProtocol& EngineHandler::dnaGenerator() {
    static const plat::Permanent<DNAGenerator> generator;
    return *generator;
}

std::int64_t EngineHandler::getDNAVersionSupported() { return dnaGenerator().getDNAVersionSupported(); }

void EngineHandler::updateEngineHandlerData(std::string createPaymentAnswer, std::string publicKey,
                                            bool isCardScanEnabled, Ref<ViewController> context,
                                            PaymentSuccessCallback onSuccess, PaymentErrorCallback onError) {
    std::lock_guard lock(mutex_);
    formToken_ = std::move(createPaymentAnswer);
    publicKey_ = std::move(publicKey);
    isCardScanEnabled_ = isCardScanEnabled;
    contextViewController_ = std::move(context);
    onPaymentSuccess_ = std::move(onSuccess);
    onPaymentError_ = std::move(onError);
}

std::uint64_t EngineHandler::process() {
    std::uint64_t payment = 0;
    {
        std::lock_guard lock(mutex_);
        startPending_ = true;
        payment = ++lastPayment_;
        owedPayment_ = payment;
        vadConfig_ = nullptr;  // the payment's own is made by its start
    }
    std::weak_ptr<EngineHandler> weak = std::static_pointer_cast<EngineHandler>(shared_from_this());
    plat::MainQueue::async([weak] {
        if (auto self = weak.lock()) self->start();
    });
    return payment;
}

bool EngineHandler::isPaymentInProcess() const {
    std::lock_guard lock(mutex_);
    // From the accepted call until the outcome is in its own callbacks' hands: its start, its
    // selector and forms, and the moment between a form's close and its outcome (a success closes
    // the form on the main queue while the networking queue reports it; an error clears the form
    // before reporting). A payment accepted in that moment would take the callbacks of the first.
    return owedPayment_ != 0;
}

Ref<DNAProtocol> EngineHandler::dna() const {
    std::lock_guard lock(mutex_);
    return state_.dna;
}

Ref<VADConfig> EngineHandler::vadConfig() const {
    std::lock_guard lock(mutex_);
    return vadConfig_;
}

Ref<ViewController> EngineHandler::context() const {
    {
        std::lock_guard lock(mutex_);
        if (contextViewController_) return contextViewController_;
    }
    Window* window = Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

void EngineHandler::presentFromContext(const Ref<ViewController>& screen) {
    Ref<ViewController> from = context();
    if (!from) throw VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kNoWindow);
    from->present(screen, true);
    // A presenter that already shows a screen refuses another one without a word: the payment
    // would wait for a screen nobody sees.
    if (screen->presentingViewController() != from.get())
        throw VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kScreenNotPresented);
}

// --- start of a payment (main queue) ----------------------------------------------------------

void EngineHandler::start() {
    guarded([&] {
        std::string answer;
        std::string publicKey;
        bool scan = false;
        {
            std::lock_guard lock(mutex_);
            // Ended before it started (its window was taken away): nothing to show.
            if (!startPending_) return;
            answer = formToken_;
            publicKey = publicKey_.value_or("");
            scan = isCardScanEnabled_;
        }
        // Without a screen to present from there is no payment to run.
        if (!context()) throw VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kNoWindow);
        const std::string formToken = dnaGenerator().extractFormToken(answer);
        auto dna = dnaGenerator().generate(formToken);
        {
            std::lock_guard lock(mutex_);
            state_.dna = dna;
        }
        auto config = std::make_shared<VADConfig>(publicKey, dna->apiVersion(), formToken, dna->shopName().value_or(""),
                                                  dna->getPaymentMode(), scan);
        for (const auto& token : dna->tokenList()) {
            if (token) config->protect(token->tokenId);
        }
        {
            std::lock_guard lock(mutex_);
            vadConfig_ = config;
        }
        if (shouldShowPaymentSelectorView()) {
            auto selector = getPaymentSelectorViewController();
            {
                std::lock_guard lock(mutex_);
                state_.activeViewController = selector;
            }
            presentFromContext(selector);
        } else if (dna->forceToken() && !dna->tokenList().empty()) {
            openTokenForm(dna->tokenList().front());
        } else {
            presentFromContext(getPaymentFormViewController(dna));
        }
        // From here on the first screen keeps the payment in process. (A failed start is ended by
        // the clean-up, before the app hears of it.)
        std::lock_guard lock(mutex_);
        startPending_ = false;
    });
}

void EngineHandler::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const VemoError& error) {
        onProcessErrorCompletion(error, std::nullopt);
    } catch (const std::exception&) {
        onProcessErrorCompletion(VemoError(std::string(VemoMobError::unexpectedErrorErrorCode), std::nullopt,
                                           std::nullopt, std::nullopt, true),
                                 std::nullopt);
    }
}

bool EngineHandler::shouldShowPaymentSelectorView() const {
    std::lock_guard lock(mutex_);
    const auto& dna = state_.dna;
    return dna && !dna->forceToken() && (!dna->tokenList().empty() || dna->categoryList().size() > 1);
}

Ref<ViewController> EngineHandler::getPaymentSelectorViewController() {
    Ref<DNAProtocol> dna;
    {
        std::lock_guard lock(mutex_);
        dna = state_.dna;
    }
    auto generator = std::make_shared<PaymentSelectorGenerator>(dna);
    generator->setDelegate(std::static_pointer_cast<EngineHandler>(shared_from_this()));
    auto screen = generator->generate();
    screen->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    std::lock_guard lock(mutex_);
    state_.paymentSelectorGenerator = generator;
    return screen;
}

// The completions handed to a form generator: they hold the handler weakly and end only the
// payment they were made for (a late answer of a payment that has ended goes nowhere).
PaymentSuccessCallback EngineHandler::successCompletion(const std::weak_ptr<EngineHandler>& weak,
                                                        std::uint64_t payment) {
    return [weak, payment](const VemoResponse& response) {
        if (auto self = weak.lock()) self->endWithSuccess(payment, response);
    };
}

PaymentErrorCallback EngineHandler::errorCompletion(const std::weak_ptr<EngineHandler>& weak, std::uint64_t payment) {
    return [weak, payment](const VemoError& error, const std::optional<VemoResponse>& response) {
        if (auto self = weak.lock()) self->endWithError(payment, error, response);
    };
}

Ref<ViewController> EngineHandler::getPaymentFormViewController(const Ref<DNAProtocol>& dna) {
    std::weak_ptr<EngineHandler> weak = std::static_pointer_cast<EngineHandler>(shared_from_this());
    auto generator = PaymentFormCardGenerator::create(dna, vadConfig(), successCompletion(weak, owedPayment()),
                                                      errorCompletion(weak, owedPayment()));
    generator->delegate = weak;
    {
        std::lock_guard lock(mutex_);
        state_.paymentFormCardGenerator = generator;
    }
    auto screen = generator->generate();
    if (!screen) throw std::runtime_error("the card form could not be built");
    screen->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    return screen;
}

void EngineHandler::dismissActiveViewController() {
    Ref<ViewController> active;
    {
        std::lock_guard lock(mutex_);
        active = std::move(state_.activeViewController);
        state_.activeViewController = nullptr;
    }
    if (active) active->dismiss(true);
}

// --- choices and cancellation (main queue) -------------------------------------------------------

void EngineHandler::didTokenSelected(const Ref<Token>& token) {
    guarded([&] { openTokenForm(token); });
}

void EngineHandler::openTokenForm(const Ref<Token>& token) {
    dismissActiveViewController();
    std::weak_ptr<EngineHandler> weak = std::static_pointer_cast<EngineHandler>(shared_from_this());
    auto generator = PaymentFormTokenGenerator::create(
        token, dna(), vadConfig(), successCompletion(weak, owedPayment()), errorCompletion(weak, owedPayment()));
    generator->delegate = weak;
    {
        std::lock_guard lock(mutex_);
        state_.paymentFormTokenGenerator = generator;
    }
    auto screen = generator->generate();
    if (!screen) throw std::runtime_error("the saved-card form could not be built");
    screen->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    presentFromContext(screen);
}

void EngineHandler::didCategorySelected(const Ref<Category>& category) {
    guarded([&] {
        auto restricted = dnaGenerator().transformDNAByCategory(*dna(), *category);
        dismissActiveViewController();
        presentFromContext(getPaymentFormViewController(restricted));
    });
}

void EngineHandler::didPaymentCanceled() {
    {
        std::lock_guard lock(mutex_);
        state_.activeViewController = nullptr;
    }
    endWithCancellation();
}

void EngineHandler::didPaymentCancelSelected() {
    guarded([&] { returnFromForm(); });
}

void EngineHandler::returnFromForm() {
    if (shouldShowPaymentSelectorView()) {
        auto selector = getPaymentSelectorViewController();
        {
            std::lock_guard lock(mutex_);
            state_.activeViewController = selector;
        }
        presentFromContext(selector);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        state_.activeViewController = nullptr;
    }
    endWithCancellation();
}

void EngineHandler::endWithCancellation() {
    onProcessErrorCompletion(VemoMobError(ErrorType::kPaymentCancelled), std::nullopt);
}

// --- end of a payment -------------------------------------------------------------------------

std::optional<EngineHandler::AppCallbacks> EngineHandler::cleanEngineHandler(std::uint64_t payment) {
    PaymentState dropped;
    AppCallbacks callbacks;
    Ref<VADConfig> config;
    {
        std::lock_guard lock(mutex_);
        if (payment == 0 || payment != owedPayment_) return std::nullopt;
        owedPayment_ = 0;
        dropped = std::exchange(state_, PaymentState{});
        publicKey_.reset();
        startPending_ = false;
        callbacks = {onPaymentSuccess_, onPaymentError_, {}};
        config = vadConfig_;
    }
    // Nothing of this payment is sent from now on; what it had sent decides how its end is told.
    if (config) callbacks.sending = config->endPayment();
    // Generators and screens are released on the main queue, whatever queue ends the payment, and
    // never inside the generator call that is ending it.
    plat::MainQueue::async([dropped = std::move(dropped)] {});
    return callbacks;
}

std::uint64_t EngineHandler::owedPayment() const {
    std::lock_guard lock(mutex_);
    return owedPayment_;
}

void EngineHandler::endWithSuccess(std::uint64_t payment, const VemoResponse& response) {
    auto callbacks = cleanEngineHandler(payment);
    if (callbacks && callbacks->onSuccess) callbacks->onSuccess(response);
}

void EngineHandler::endWithError(std::uint64_t payment, const VemoError& error,
                                 const std::optional<VemoResponse>& response) {
    auto callbacks = cleanEngineHandler(payment);
    if (callbacks && callbacks->onError)
        callbacks->onError(PaymentEnding::reported(error, response.has_value(), callbacks->sending), response);
}

void EngineHandler::onProcessSuccessCompletion(const VemoResponse& response) {
    endWithSuccess(owedPayment(), response);
}

void EngineHandler::onProcessErrorCompletion(const VemoError& error, const std::optional<VemoResponse>& response) {
    endWithError(owedPayment(), error, response);
}

VemoError EngineHandler::endingError(std::uint64_t payment, const VemoError& error) const {
    Ref<VADConfig> config;
    {
        std::lock_guard lock(mutex_);
        if (payment == 0 || payment != owedPayment_) return error;
        config = vadConfig_;
    }
    return config ? PaymentEnding::reported(error, false, config->sending()) : error;
}

void EngineHandler::endPayment(std::uint64_t payment, const VemoError& error) {
    if (payment == 0 || owedPayment() != payment) return;
    // Take the payment's screens down before the app hears of the end.
    if (Ref<ViewController> from = context(); from && from->presentedViewController()) from->dismiss(false);
    endWithError(payment, error, std::nullopt);
}

// --- privacy cover (main queue) ---------------------------------------------------------------

void EngineHandler::didEnterBackgroundAction() {
    if (!isPaymentInProcess()) return;
    // One cover at most: a second notice before the app becomes active again keeps the first.
    if (auto shown = securityView_.lock(); shown && shown->superview()) return;
    Window* window = Application::shared().keyWindow();
    if (!window) return;
    auto cover = View::make(Screen::main().bounds());
    cover->setTag(kSecurityViewTag);
    cover->setBackgroundColor(Color{1.0, 1.0, 1.0, 1.0});
    window->addSubview(cover);
    window->bringSubviewToFront(*cover);
    securityView_ = cover;
}

void EngineHandler::didBecomeActiveAction() {
    if (auto cover = securityView_.lock()) cover->removeFromSuperview();
    securityView_.reset();
}

}  // namespace vemo
