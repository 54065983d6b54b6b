/*
 * Runs the 3-D Secure page inside the payment form: `attach` builds the web view and its handlers,
 * `load` starts a page and resets the per-page flags, and outcomes reach the form through the two
 * callbacks. Script messages, engine failures and engine waits arrive independently and meet in
 * `delivered_`, `failed_` and `waiting_`, which decide whether a later event still counts. The
 * blocks given to the engine, the main queue and the timer hold the panel weakly, so none of them
 * keeps it alive. `attach` has to come before `load` and `setVisible`, which return early without
 * the views it sets.
 */
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentOutcome.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/SDKLogger.h"

#include <vemo/ErrorType.h>

#include <algorithm>

namespace vemo {

using plat::Ref;
using plat::Weak;
namespace ui = plat::ui;
namespace web = plat::web;

// Registered in the content controller in place of the panel: the controller holds its handlers
// strongly, this forwarder holds the panel weakly.
class AuthenticationPanel::MessageForwarder final : public web::ScriptMessageHandler {
public:
    explicit MessageForwarder(Weak<AuthenticationPanel> panel) : panel_(std::move(panel)) {}
    void didReceive(web::UserContentController&, const web::ScriptMessage& message) override {
        // The locked reference keeps the panel alive until `didReceive` returns, even if a
        // callback drops the panel's owner meanwhile.
        if (auto panel = panel_.lock()) panel->didReceive(message);
    }

private:
    Weak<AuthenticationPanel> panel_;
};

AuthenticationPanel::AuthenticationPanel() : contentController_(web::UserContentController::make()) {}

AuthenticationPanel::~AuthenticationPanel() = default;

void AuthenticationPanel::attach(const Ref<ui::View>& container, const Ref<ui::View>& overlay, Callbacks callbacks) {
    if (!overlay || !container) return;
    callbacks_ = std::move(callbacks);
    container_ = container;
    overlay_ = overlay;
    overlay->setAccessibilityIdentifier("authentication3DSViewId");
    overlay->setHidden(true);
    overlay->setBackgroundColor(ui::Color{0, 0, 0, 0.6});
    // The callbacks and views above are already replaced here, so a second call refreshes them
    // without registering the handlers twice. On a fresh panel this return leaves `webView_` null,
    // and `load` then does nothing.
    if (container->viewWithTag(kWebViewTag)) return;

    forwarder_ = std::make_shared<MessageForwarder>(weak_from_this());
    contentController_->add(forwarder_, kSuccessMessage);
    contentController_->add(forwarder_, kErrorMessage);
    web::WebViewConfiguration configuration;
    configuration.userContentController = contentController_;
    const ui::Rect frame = container->frame();
    // Only a starting frame, in the overlay's coordinates: the centre constraints below and the
    // side constraints made by `setVisible` place the view.
    webView_ = web::WebView::make({0, 0, frame.size.width, frame.size.height}, configuration);
    overlay->addSubview(webView_);
    overlay->bringSubviewToFront(*webView_);
    webView_->setTag(kWebViewTag);
    webView_->scrollView().setScrollEnabled(false);
    webView_->scrollView().setBounces(false);
    webView_->scrollView().setAlwaysBounceVertical(false);
    setVisible(false);
    ui::Layout::make(*webView_, [&](ui::Maker& make) {
        make.centerX().equalTo(*overlay);
        make.centerY().equalTo(*overlay);
    });
    webView_->setBackgroundColor(ui::Color{1, 1, 1, 1});
    webView_->setAllowsBackForwardNavigationGestures(false);
    Weak<AuthenticationPanel> weak = weak_from_this();
    webView_->setPageFailureHandler([weak](const std::string& reason) {
        if (auto self = weak.lock()) self->pageFailed(reason);
    });
    webView_->setPageWaitHandler([weak](bool waiting) {
        if (auto self = weak.lock()) self->pageWaits(waiting);
    });
    notice_.attach(*overlay, *webView_);
    // The answer comes later, so `userAgent_` stays empty until then, and also when the script
    // gives no string.
    webView_->evaluateJavaScript("navigator.userAgent", [weak](std::optional<plat::Any> result, auto) {
        auto self = weak.lock();
        if (!self || !result) return;
        if (auto text = result->asString()) self->userAgent_ = *text;
    });
}

void AuthenticationPanel::setVisible(bool visible, std::optional<double> width, std::optional<double> height) {
    auto overlay = overlay_.lock();
    auto container = container_.lock();
    if (!overlay || !container) return;
    if (!visible) {
        notice_.hide();
        if (webView_) webView_->setHidden(true);
        overlay->setHidden(true);
        container->sendSubviewToBack(*overlay);
        return;
    }
    container->bringSubviewToFront(*overlay);
    overlay->setHidden(false);
    // After `release` there is no web view left, and only the dimmed overlay is shown.
    if (!webView_) return;
    webView_->setHidden(false);
    const ui::Size bounds = overlay->bounds().size;
    // The inner `max` keeps the upper bound from falling below 0, since `std::clamp` is undefined
    // when its bounds cross. In a 390 by 844 overlay, a request for 500 by 400 gives 390 by 400,
    // and a negative side gives 0.
    const double w = std::clamp(width.value_or(bounds.width), 0.0, std::max(0.0, bounds.width));
    const double h = std::clamp(height.value_or(bounds.height), 0.0, std::max(0.0, bounds.height));
    // The previous size has to go first: two active equalities on the same side with different
    // values would contradict each other.
    if (widthConstraint_) widthConstraint_->deactivate();
    if (heightConstraint_) heightConstraint_->deactivate();
    widthConstraint_ = ui::Layout::make(*webView_, [&](ui::Maker& make) { make.width().equalTo(w); })[0];
    heightConstraint_ = ui::Layout::make(*webView_, [&](ui::Maker& make) { make.height().equalTo(h); })[0];
}

void AuthenticationPanel::load(const std::string& html) {
    if (!webView_) return;
    const plat::Url base = BundleUtil::getBundle()->bundleUrl();
    loadedPageOrigin_ = "null";  // a file page has an opaque origin
    // Scheme and host only, without the path, because `accepts` compares this text for equality
    // with the sender frame's origin.
    if (base.scheme() != "file") loadedPageOrigin_ = base.scheme() + "://" + base.host();
    // The flags belong to one page, so a new load can deliver, fail and wait again. They are reset
    // before the page starts, so that its first events are not judged by the state of the last
    // one.
    delivered_ = false;
    failed_ = false;
    waiting_ = false;
    notice_.hide();
    webView_->loadHTMLString(html, base);
}

void AuthenticationPanel::release() {
    Weak<AuthenticationPanel> weak = weak_from_this();
    // `release` may be called from within `onSuccess` or `onLibraryError`, while a message is
    // still being handled; the handlers then stay registered until that call has returned.
    plat::MainQueue::async([weak] {
        auto panel = weak.lock();
        if (!panel) return;
        panel->contentController_->removeScriptMessageHandler(kErrorMessage);
        panel->contentController_->removeScriptMessageHandler(kSuccessMessage);
    });
    webView_ = nullptr;
    // Stops a failure that is still being shown from reaching `onLibraryError` after the release.
    if (failureNotice_) failureNotice_->invalidate();
    failureNotice_ = nullptr;
}

void AuthenticationPanel::pageWaits(bool waiting) {
    // Once the page has delivered or failed, a late wait report must not replace or hide the
    // failure notice.
    if (!webView_ || delivered_ || failed_) return;
    waiting_ = waiting;
    // Over the page, never in place of it: the page keeps drawing and answers as soon as it can.
    if (waiting)
        notice_.showProgress(LanguageUtil::getLocalizedStringForKey("kLangPaymentInProcessKey"));
    else
        notice_.hide();
}

void AuthenticationPanel::didReceive(const web::ScriptMessage& message) {
    if (!accepts(message)) {
        SDKLogger::log("3DS message dropped: not from the authentication page");
        return;
    }
    if (message.name == kSuccessMessage) {
        if (delivered_) {
            SDKLogger::log("3DS success message ignored: the result was already delivered");
            return;
        }
        // Set before the callback runs, so a repeated success or a page failure reported from here
        // on is ignored.
        delivered_ = true;
        // Hidden first because `onSuccess` may release the panel, and with it the web view.
        setVisible(false);
        if (callbacks_.onSuccess) callbacks_.onSuccess(message.body);
    } else if (message.name == kErrorMessage) {
        const std::string text = message.body.asString().value_or("");
        if (callbacks_.onLibraryError) callbacks_.onLibraryError(text);
    } else {
        SDKLogger::log("Unexpected message from 3ds js library");
    }
}

void AuthenticationPanel::pageFailed(const std::string& reason) {
    // The page can no longer send its answer: the payment ends as after the page's own error.
    if (!loadedPageOrigin_ || delivered_ || failed_) return;
    failed_ = true;
    SDKLogger::log("3DS page cannot answer: " + reason);
    auto overlay = overlay_.lock();
    // The notice is worth showing only to someone who was waiting in front of a visible overlay;
    // in the other cases the failure is passed on at once.
    if (!waiting_ || !webView_ || !overlay || overlay->isHidden()) {
        notice_.hide();
        if (callbacks_.onLibraryError) callbacks_.onLibraryError(reason);
        return;
    }
    // The person was waiting for the bank's answer (to a code they submitted, perhaps): the panel
    // says the payment failed, in the words the payment's error carries, before the form closes.
    waiting_ = false;
    notice_.showFailure(failureText());
    Weak<AuthenticationPanel> weak = weak_from_this();
    // `reason` is captured by value, since the caller's string need not live until the timer
    // fires. The timer is kept in a member so that `release` can cancel it.
    failureNotice_ = plat::Timer::scheduled(kFailureNoticeSeconds, nullptr, [weak, reason] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the callback, so a `release` made inside it finds no timer to invalidate.
        self->failureNotice_ = nullptr;
        if (self->callbacks_.onLibraryError) self->callbacks_.onLibraryError(reason);
    });
}

std::string AuthenticationPanel::failureText() {
    // The error a failed 3-D Secure page ends the payment with, as the form's banner writes it.
    const std::string code(ErrorType::kUnexpectedError.errorCode);
    const std::string_view prefix = PaymentOutcome::kErrorKeyPrefix;
    const std::string text = LanguageUtil::getLocalizedErrorStringForKey(std::string(prefix) + code);
    // A text that still contains the key prefix is taken for an untranslated key, and the error's
    // built-in message is used instead of showing the key to the person.
    if (text.find(prefix) != std::string::npos) return std::string(ErrorType::kUnexpectedError.errorMessage);
    return text + " (" + code + ")";
}

bool AuthenticationPanel::accepts(const web::ScriptMessage& message) const {
    if (!message.frame.isMainFrame || !loadedPageOrigin_) return false;
    // A live sender must be the current web view. After `release` that is null, so messages from a
    // web view still alive are refused.
    if (auto sender = message.webView.lock(); sender && sender != webView_) return false;
    return message.frame.securityOrigin == *loadedPageOrigin_;
}

}  // namespace vemo
