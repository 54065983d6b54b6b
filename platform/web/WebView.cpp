/*
 * Records each load and script, then sends it one of three ways: to the engine made in the
 * constructor, to a failure built from the reason that engine could not start, or, with no factory
 * installed, to canned answers shared by all views. Reports and answers produced here are posted
 * to the main queue, so they arrive after the call that caused them has returned. The deliver
 * methods instead call the current handler directly.
 */
#include "platform/web/WebView.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"

#include <exception>

namespace plat::web {

const std::string WebView::kDefaultUserAgent =
    "Mozilla/5.0 (Linux; Headless) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148";

namespace {
struct Answer {
    std::optional<Any> result;
    std::optional<ScriptError> error;
};
struct State {
    std::string userAgent = WebView::kDefaultUserAgent;
    std::map<std::string, Answer> answers;
};
State& state() {
    static plat::Permanent<State> s;
    // Registered once, on the first use of the state; a reset restores the default user agent and
    // drops the canned answers.
    static const plat::detail::RegisteredReset reset([] { *s = State(); });
    return *s;
}
}  // namespace

WebView::WebView(ui::Rect frame, WebViewConfiguration configuration)
    : View(frame),
      configuration_(std::move(configuration)),
      scrollView_(ui::ScrollView::make(ui::Rect({0, 0}, frame.size))) {
    if (!configuration_.userContentController) configuration_.userContentController = UserContentController::make();
    addSubview(scrollView_);
    auto factory = Env::current().webEngine;
    if (!factory) return;
    // An engine that cannot make the page leaves this view without one, and the pages it is asked
    // to load fail at once with the engine's reason instead of waiting on nothing.
    try {
        // The view is still under construction, so no Ref owns it yet: the factory may keep the
        // reference but must not ask the view for an owning one here.
        engine_ = factory->makeEngine(*this, configuration_.userContentController);
    } catch (const std::exception& error) {
        engineFailure_ = error.what();
    } catch (...) {
        engineFailure_.emplace();
    }
    // A null return leaves the reason unset and an unknown exception leaves it empty; both get
    // this text. From here on, a set reason means that a factory was installed but gave no engine.
    if (!engine_ && (!engineFailure_ || engineFailure_->empty())) engineFailure_ = "the web engine cannot start";
}

WebView::~WebView() = default;

Ref<WebView> WebView::make(ui::Rect frame, WebViewConfiguration configuration) {
    return std::make_shared<WebView>(frame, std::move(configuration));
}

void WebView::loadHTMLString(std::string html, std::optional<Url> baseUrl) {
    PLAT_UI_MAIN();
    html_ = std::move(html);
    baseUrl_ = std::move(baseUrl);
    ++loads_;
    if (engine_) engine_->loadHTMLString(*html_, baseUrl_);
    if (engineFailure_) {
        // Weak, so a pending report does not keep a closed view alive. The handler is looked up
        // when the report runs, so one set right after this call still receives it.
        Weak<WebView> weak = std::static_pointer_cast<WebView>(ref());
        MainQueue::async([weak, reason = *engineFailure_] {
            if (auto view = weak.lock()) view->deliverPageFailure(reason);
        });
    }
}

void WebView::evaluateJavaScript(std::string script, ScriptCompletion completion) {
    PLAT_UI_MAIN();
    scripts_.push_back(script);
    if (engine_) {
        engine_->evaluateJavaScript(script, std::move(completion));
        return;
    }
    Answer answer;
    if (engineFailure_) {
        answer.error = ScriptError{"WKErrorDomain", 1, *engineFailure_};
    } else if (script == "navigator.userAgent") {
        // Tested before the canned answers, so a result set for this exact text is not used.
        answer.result = Any(state().userAgent);
    } else if (auto it = state().answers.find(script); it != state().answers.end()) {
        answer = it->second;
    } else {
        // An unknown script succeeds with an empty Any, which differs from the missing result that
        // accompanies an error.
        answer.result = Any();
    }
    if (!completion) return;
    MainQueue::async([completion = std::move(completion), answer] { completion(answer.result, answer.error); });
}

bool WebView::deliverScriptMessage(const std::string& name, Any body, FrameInfo frame) {
    PLAT_UI_MAIN();
    ScriptMessage message{name, std::move(body), std::move(frame), std::static_pointer_cast<WebView>(ref())};
    Ref<UserContentController> controller = configuration_.userContentController;
    return controller && controller->deliver(message);
}

void WebView::deliverPageFailure(const std::string& reason) {
    PLAT_UI_MAIN();
    // Calls a copy, so a handler that replaces or clears itself does not destroy the function
    // while it runs.
    if (PageFailureHandler handler = pageFailure_) handler(reason);
}

void WebView::deliverPageWait(bool waiting) {
    PLAT_UI_MAIN();
    if (PageWaitHandler handler = pageWait_) handler(waiting);
}

void WebView::setUserAgent(std::string userAgent) { state().userAgent = std::move(userAgent); }
const std::string& WebView::userAgent() { return state().userAgent; }

void WebView::setScriptResult(const std::string& script, std::optional<Any> result, std::optional<ScriptError> error) {
    state().answers[script] = Answer{std::move(result), std::move(error)};
}

}  // namespace plat::web
