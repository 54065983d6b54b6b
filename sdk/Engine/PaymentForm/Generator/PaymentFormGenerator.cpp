/*
 * Runs a payment form from its creation to its outcome. A tap on pay reduces the entered values to
 * those on screen and sends them through the client, whose answer leads to success, an error, or a
 * 3-D Secure page whose result repeats the request. Renderer notifications drive validation and
 * focus on the side. Client callbacks hold the generator weakly and reach the screen through
 * blocks on the main queue, while a mutex guards the reference to the form. Losing that reference
 * is what ends the form's life here: the methods fetch it anew and do nothing, or fall back, when
 * it is null.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentFormGenerator.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/dispatch/ReleasedOnMain.h"
#include "sdk/CallBack/VemoResponseMaker.h"
#include "sdk/Engine/PaymentForm/Generator/AuthenticationPage.h"
#include "sdk/Engine/PaymentForm/Generator/BrowserData.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentDataCleaner.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormViewControllerScreen.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentOutcome.h"
#include "sdk/PSPError.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/SDKLogger.h"

#include <vemo/ErrorType.h>
#include <vemo/VemoMobError.h>

namespace vemo {

namespace {

// Runs `block` on the main queue; nothing it throws leaves the main loop.
void onMain(std::function<void()> block) {
    // The block may run after the caller has returned, so callers capture copies or references
    // that own their target, never locals by reference. Exception text passes through
    // EventRedaction before it is reported.
    plat::MainQueue::async([block = std::move(block)] {
        try {
            block();
        } catch (const std::exception& exception) {
            ErrorTracker::send(
                "VemoPaymentSDK.PaymentFormGenerator",
                "Unexpected exception on the main queue: " + EventRedaction::foreignText(exception.what()));
        } catch (...) {
            ErrorTracker::send("VemoPaymentSDK.PaymentFormGenerator", "Unexpected exception on the main queue");
        }
    });
}

}  // namespace

// An empty screenFactory is replaced by the standard screen. Observing is left to startObserving,
// because weak_from_this gives nothing usable while the constructor runs.
PaymentFormGenerator::PaymentFormGenerator(plat::Ref<DNAProtocol> dna, plat::Ref<VADConfig> vadConfig,
                                           SuccessCompletion onSuccess, ErrorCompletion onError,
                                           ScreenFactory screenFactory)
    : activeDNA_(std::move(dna)),
      vadConfig_(std::move(vadConfig)),
      onSuccesPaymentCompletion_(std::move(onSuccess)),
      onErrorPaymentCompletion_(std::move(onError)),
      vadClient_(VADClient::create()),
      screenFactory_(screenFactory ? std::move(screenFactory) : ScreenFactory(PaymentFormViewControllerScreen::make)) {}

PaymentFormGenerator::~PaymentFormGenerator() {
    plat::Ref<PaymentFormScreen> form;
    {
        // The lock covers only the move out of the member; the screen's cleaning runs after it is
        // released, so code called from there can take the mutex.
        std::lock_guard lock(formMutex_);
        form = std::move(paymentForm_);
    }
    // The last owner may let go on a networking queue: the screen is always cleaned, and let go,
    // on main (the block takes the only reference).
    if (form) plat::MainQueue::executeOnMainThread([form = std::move(form)] { form->cleanPaymentFormReference(); });
    SDKLogger::log("PaymentFormGenerator deinit call");
    auto& center = plat::NotificationCenter::defaultCenter();
    // These two names mirror the ones added in startObserving; a name added there needs its
    // removal here, as the handlers hold a raw this.
    center.removeObserver(this, NotificationName::DidPaymentFormValidationRequired);
    center.removeObserver(this, NotificationName::DidNextFocusRequired);
}

// Call once the generator is owned by a Ref; before that the weak reference would be empty.
void PaymentFormGenerator::startObserving() {
    auto& center = plat::NotificationCenter::defaultCenter();
    plat::Weak<plat::Object> alive = weak_from_this();
    center.addObserver(this, alive, NotificationName::DidPaymentFormValidationRequired, nullptr,
                       [this](const plat::Notification& notification) { validatePaymentForm(notification); });
    center.addObserver(this, alive, NotificationName::DidNextFocusRequired, nullptr,
                       [this](const plat::Notification& notification) { setFocusToNextRender(notification); });
}

// Returns a reference of its own, so the form stays alive for the caller even if another thread
// takes it out of the member meanwhile. Fetch it once per method and test that copy.
plat::Ref<PaymentFormScreen> PaymentFormGenerator::paymentForm() const {
    std::lock_guard lock(formMutex_);
    return paymentForm_;
}

void PaymentFormGenerator::setPaymentForm(plat::Ref<PaymentFormScreen> form) {
    std::lock_guard lock(formMutex_);
    // The flag is updated under the same lock as the reference, so the two change together. Code
    // that moves paymentForm_ out directly leaves the flag as it was.
    formOpen_ = form != nullptr;
    paymentForm_ = std::move(form);
}

// shared_from_this throws when no Ref owns the object, so this cannot be used in the constructor
// or the destructor.
plat::Weak<PaymentFormGenerator> PaymentFormGenerator::weakSelf() {
    return std::static_pointer_cast<PaymentFormGenerator>(shared_from_this());
}

plat::Ref<plat::ui::ViewController> PaymentFormGenerator::generate() {
    // Every reference to the screen the generator keeps or hands out (to a networking callback
    // too) comes from this one: whichever is the last, the screen goes on main.
    auto form = plat::releasedOnMain(screenFactory_ ? screenFactory_() : nullptr);
    // A factory that yields nothing ends the call before any member is changed.
    if (!form) return nullptr;
    setPaymentForm(form);
    // The form refers back weakly. The generator owns the form, so a strong reference here would
    // keep both alive for good.
    form->setDelegate(
        plat::Weak<PaymentFormScreenDelegate>(std::static_pointer_cast<PaymentFormGenerator>(shared_from_this())));
    PaymentFormScreen::Header header;
    header.orderId = activeDNA_->orderId().value_or("");
    header.currency = activeDNA_->currency();
    header.amount = std::to_string(activeDNA_->amount());
    header.shopName = activeDNA_->shopName();
    header.isProductionMode = activeDNA_->getPaymentMode() == PaymentMode::production;
    form->setHeader(header);
    return form->viewController();
}

// --- render list, validation, focus, field errors --------------------------------------------

void PaymentFormGenerator::updateRenderListForCard(const Card& card) {
    auto form = paymentForm();
    if (!form) return;
    auto plan = RenderListPlan::make(card);
    bool anyRenderer = false;
    for (const auto& entry : plan) {
        // Such an entry is reported but stays in the plan handed to the form; it just does not
        // count as a renderer. A card with nothing but such entries therefore ends up as payable
        // with the number alone.
        if (entry.kind == RenderListPlan::RendererKind::None) {
            ErrorTracker::send(
                loggerName(),
                "A field of type " + vemo::description(entry.field->type) + " is ignored by updateRenderListForCard",
                2);
        } else {
            anyRenderer = true;
        }
    }
    // Recomputed on every change of the list: a later empty list (number edited again) must not
    // keep the pay button of a card without fields.
    form->setIsPaymentWithPANOnly(!anyRenderer);
    form->updateRenderList(plan, card.brandName, activeDNA_->currency());
}

void PaymentFormGenerator::validatePaymentForm(const plat::Notification& notification) {
    auto form = paymentForm();
    if (!form) return;
    const bool inProcess = readIsPaymentInProcess(notification);
    const size_t count = form->renderedFields().size();
    // Without rendered fields the PAN-only flag decides. Otherwise all of them must be valid, and
    // the loop stops at the first that is not: with three fields and index 1 invalid, index 2 is
    // not asked.
    bool enabled = count == 0 ? form->isPaymentWithPANOnly() : true;
    for (size_t i = 0; i < count && enabled; ++i) enabled = form->isRendererValid(i);
    if (enabled)
        form->enablePaymentCapability();
    else
        form->disablePaymentCapability(inProcess);
}

void PaymentFormGenerator::setFocusToNextRender(const plat::Notification& notification) {
    auto form = paymentForm();
    // During a fill only the focus move is left out; the validation below still runs, so the pay
    // button follows the typed values.
    if (form && !form->isInAutoFillForTestMode()) {
        // Tags are taken as consecutive: a notification from tag 2 moves the focus to tag 3. One
        // without a tag moves nothing.
        if (auto tag = readRenderTag(notification)) form->setFocusInRender(*tag + 1);
    }
    validatePaymentForm(notification);
}

void PaymentFormGenerator::setFieldInError(const VemoError& error) {
    auto form = paymentForm();
    if (!form) return;
    // The index refers to the rendered fields in their present order. When the message matches
    // none of them, no renderer is marked.
    if (auto index = RenderListPlan::fieldInError(error.detailErrorMessage(), form->renderedFields()))
        form->setRendererError(*index);
}

// Without a form the main screen's size and an empty user agent stand in. It reads the form's
// view, so it belongs on the main thread.
plat::Dict PaymentFormGenerator::getDeviceInfo() {
    auto form = paymentForm();
    if (!form) return BrowserData::current(std::nullopt, "");
    return BrowserData::current(form->mainContainerSize(), form->userAgent());
}

// --- pay --------------------------------------------------------------------------------------

void PaymentFormGenerator::didExecutePaymentSelected() {
    auto form = paymentForm();
    if (!form) return;
    // The block holds the form itself rather than the generator, so it can run even if the
    // generator is released first.
    onMain([form] { form->showLoadingView(); });
    // One request at a time: a further tap before the outcome sends nothing.
    if (requestInFlight_) return;
    auto payment = cleanPaymentObjectOfValuesNotPresentInForm();
    if (!payment) return;
    executeProcessPaymentRequest(payment);
}

plat::Ref<Payment> PaymentFormGenerator::cleanPaymentObjectOfValuesNotPresentInForm() const {
    auto form = paymentForm();
    if (!form) return nullptr;
    std::vector<std::string> names;
    // Names come from the fields rendered at this moment, so values entered for a brand shown
    // earlier are left out.
    for (const auto& field : form->renderedFields())
        if (field) names.push_back(field->fieldName);
    return PaymentDataCleaner::clean(form->paymentData(), names);
}

// Shared by the first request and the repeat after authentication. The in-flight test sits in
// didExecutePaymentSelected and not here, since the repeat starts while the flag is still set.
void PaymentFormGenerator::executeProcessPaymentRequest(const plat::Ref<Payment>& payment) {
    // Stays set through an authentication and its repeat. Both error outcomes clear it; after a
    // success the form is gone, so a further tap stops before the flag is read.
    requestInFlight_ = true;
    // Kept so that didAuthenticationRequired can send the same values again, whatever has been
    // typed since.
    lastSentPayment_ = payment;
    // Built anew for each request, the repeat included, and set before the client is given the
    // configuration.
    vadConfig_->setDeviceInfo(getDeviceInfo());
    // The client's callbacks must not keep the generator alive; an answer that comes after its
    // release is dropped.
    auto weak = weakSelf();
    // The client reads its payment on its own queues while retrying: it gets a private snapshot.
    vadClient_->processPaymentRequest(
        VADClient::kDefaultMaxRetry, payment->copy(), vadConfig_,
        [weak](const std::optional<plat::Any>& answer) {
            if (auto self = weak.lock()) self->onSuccessCompletion(answer);
        },
        [weak](const VemoError& error, const std::optional<plat::Any>& answer) {
            if (auto self = weak.lock()) self->onErrorCompletion(error, answer);
        },
        [weak](const plat::Dict& answer) {
            if (auto self = weak.lock()) self->onAuthenticationRequiredCompletion(answer);
        });
}

// --- 3-D Secure -------------------------------------------------------------------------------

void PaymentFormGenerator::onAuthenticationRequiredCompletion(const plat::Dict& answer) {
    loadAuthenticationComponent(answer);
}

// An answer that arrives after the form has gone is ignored without an error, as there is nowhere
// left to show the page.
void PaymentFormGenerator::loadAuthenticationComponent(const plat::Dict& answer) {
    if (!paymentForm()) return;
    auto page = AuthenticationPage::make(answer);
    if (!page) {
        ErrorTracker::send(loggerName(), "Invalid 3DS js library answer.", 1,
                           {{"3ds library answer", EventRedaction::serverAnswer(plat::Any(answer))}});
        // An answer that yields no page takes the same way as a failed request, so the loading
        // view is hidden and the error outcome is chosen in one place.
        onErrorCompletion(VemoMobError(ErrorType::kUnexpectedError), std::nullopt);
        return;
    }
    // The form is fetched again and may have become null since the first test, so the block checks
    // it. The answer is copied because the reference may be gone when the block runs.
    onMain([form = paymentForm(), page = std::move(*page), answer] {
        if (!form) return;
        form->loadAuthWebViewContent(page);
        // Without a size the page is loaded but the web view is not shown, and the loading view is
        // left as it is.
        if (auto size = AuthenticationPage::visibleSize(answer)) {
            form->hideLoadingView();
            form->setAuthWebViewVisible(true, size->width, size->height);
        }
    });
}

void PaymentFormGenerator::didAuthenticationRequired(const plat::Any& body) {
    if (!paymentForm()) return;
    // A body that is not a dictionary sets no instruction result, yet the request below is still
    // repeated.
    if (const plat::Dict* result = body.asDict()) vadConfig_->setInstructionResult(*result);
    // The repeat carries the same cleaned data as the request that was authenticated.
    auto payment = lastSentPayment_ ? lastSentPayment_ : cleanPaymentObjectOfValuesNotPresentInForm();
    if (payment) executeProcessPaymentRequest(payment);
}

void PaymentFormGenerator::didAuthenticationLibraryError(const std::string& message) {
    ErrorTracker::send(loggerName(), "3DS2 authentication JS library call unexpected method onError()", 1,
                       {{"Error result", EventRedaction::foreignText(message)}});
    // The error carries the library's message as it came; only the tracker's copy goes through
    // EventRedaction.
    VemoMobError error(std::string(ErrorType::kUnexpectedError.errorCode),
                       std::string(ErrorType::kUnexpectedError.errorMessage), "Unexpected error in 3DS auth", message,
                       true);
    onErrorCompletion(error, std::nullopt);
}

// --- outcomes ---------------------------------------------------------------------------------

void PaymentFormGenerator::onSuccessCompletion(const std::optional<plat::Any>& answer) {
    plat::Ref<PaymentFormScreen> form;
    {
        std::lock_guard lock(formMutex_);
        // Taking the form out at once makes paymentForm return null from here on, so late taps,
        // notifications and errors find no form even before the block below has run.
        form = std::move(paymentForm_);
    }
    auto weak = weakSelf();
    onMain([form = std::move(form), weak] {
        if (form) {
            form->dismissPaymentFormView();
            form->cleanPaymentFormReference();
        }
        // The reference is already empty; this call brings formOpen_ into line with it.
        if (auto self = weak.lock()) self->setPaymentForm(nullptr);
    });
    // A missing answer is turned into an empty value, so the response is built in either case.
    onSuccesPaymentCompletion_(makeVemoResponse(answer ? *answer : plat::Any()));
}

// May be called from a networking queue, so the screen work and both outcomes go through onMain.
// The configuration is cleaned before the outcome is chosen, hence also when the form stays open
// for another try.
void PaymentFormGenerator::onErrorCompletion(const VemoError& error, const std::optional<plat::Any>& answer) {
    onMain([form = paymentForm()] {
        if (form) form->hideLoadingView();
    });
    vadConfig_->clean();
    auto weak = weakSelf();
    // PaymentOutcome decides between closing the form with an error for the app and keeping it
    // open with a message. The error and answer are copied into the blocks, which outlive these
    // references.
    if (PaymentOutcome::endsPayment(error, answer)) {
        onMain([weak, error, answer] {
            if (auto self = weak.lock()) self->endPaymentWithError(error, answer);
        });
    } else {
        onMain([weak, error] {
            if (auto self = weak.lock()) self->showErrorOnForm(error);
        });
    }
}

void PaymentFormGenerator::endPaymentWithError(const VemoError& error, const std::optional<plat::Any>& answer) {
    // Two failures can both queue this block; the flag lets only the first one close the form and
    // call the app. It needs no lock, as the calls come through the main queue.
    if (finished_) return;
    finished_ = true;
    requestInFlight_ = false;
    if (auto form = paymentForm()) {
        form->dismissPaymentFormView();
        form->cleanPaymentFormReference();
    }
    // After this, formOpen_ is false and methods that fetch the form find none.
    setPaymentForm(nullptr);
    if (PaymentOutcome::isInternalError(error.errorCode())) {
        ErrorTracker::send(
            loggerName(), "An internal error has occurred when calling processPayment", 1,
            {{"errorCode", error.errorCode()}, {"errorMessage", EventRedaction::foreignText(error.errorMessage())}});
    }
    // Called last, once the form has been dismissed and let go. The response is passed only when
    // the server gave an answer, otherwise nullopt.
    if (onErrorPaymentCompletion_)
        onErrorPaymentCompletion_(error,
                                  answer ? std::optional<VemoResponse>(makeVemoResponse(*answer)) : std::nullopt);
}

void PaymentFormGenerator::showErrorOnForm(const VemoError& error) {
    // Cleared before the form is tested, so the next tap on pay can send a request again.
    requestInFlight_ = false;
    auto form = paymentForm();
    if (!form) return;
    // The old state is cleaned first, then the field is marked and the message shown, so that the
    // cleaning does not come after them.
    form->cleanUIElements();
    form->hideLoadingView();
    // Only this code is taken to name a field; other errors show their message without marking
    // one.
    if (error.errorCode() == PSPError::kBadParameter) setFieldInError(error);
    form->showMessageView(PaymentOutcome::composeMessage(error, loggerName()));
    // The person goes on where the refusal left something to fill again.
    form->setFocusForFirstInvalid();
}

// Neither completion is called from here: the owner learns of the cancellation through the
// delegate, which is weak and is skipped once the owner is gone.
void PaymentFormGenerator::didCancelPaymentSelected() {
    if (auto form = paymentForm()) form->cleanPaymentFormReference();
    if (auto owner = delegate.lock()) owner->didPaymentCancelSelected();
}

}  // namespace vemo
