#pragma once
// A web view. It records the HTML and base address it was asked to load (a later load replaces
// them) and the scripts it evaluated, and lets tests deliver script messages with their frame
// information. Without an engine (the default; see WebEngine.h) it answers `evaluateJavaScript`
// later from the main queue ("navigator.userAgent" → the user-agent text; other scripts → the
// result or error set for them, else a null result). With the engine installed in the environment
// when it is made, loads and scripts go to that engine, which answers and delivers the page's
// script messages on the main queue, and reports a page that can no longer answer (its process
// ended, it failed to load, or a server it navigates to does not answer) to the page-failure
// handler, and when the page waits for a server's answer (and stops waiting) to the page-wait
// handler. When that engine cannot make this view's page (`makeEngine` throws or returns null) the
// view has no engine: every page it is asked to load is reported to the page-failure handler from
// the main queue, with the engine's reason, and scripts answer with that reason as their error.
// No navigation or UI delegate. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Url.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebEngine.h"

namespace plat::web {

struct PLAT_EXPORT WebViewConfiguration {
    Ref<UserContentController> userContentController = UserContentController::make();
};

// An error a script evaluation reports.
struct PLAT_EXPORT ScriptError {
    std::string domain = "WKErrorDomain";
    int code = 4;
    std::string description;
};

class PLAT_EXPORT WebView : public ui::View {
public:
    WebView(ui::Rect frame, WebViewConfiguration configuration);
    static Ref<WebView> make(ui::Rect frame, WebViewConfiguration configuration = {});
    ~WebView() override;
    // Whether a real engine renders this view.
    bool hasEngine() const { return engine_ != nullptr; }
    // The engine's own widget for this view (WebEngine::nativeView); null without an engine.
    void* nativeView() const { return engine_ ? engine_->nativeView() : nullptr; }
    std::string className() const override { return "WebView"; }

    const WebViewConfiguration& configuration() const { return configuration_; }
    ui::ScrollView& scrollView() { return *scrollView_; }
    bool allowsBackForwardNavigationGestures() const { return backForward_; }
    void setAllowsBackForwardNavigationGestures(bool allows) { backForward_ = allows; }

    void loadHTMLString(std::string html, std::optional<Url> baseUrl);
    using ScriptCompletion = std::function<void(std::optional<Any>, std::optional<ScriptError>)>;
    void evaluateJavaScript(std::string script, ScriptCompletion completion);
    // Called with a short reason (no page content) when the loaded page can no longer answer.
    using PageFailureHandler = std::function<void(const std::string& reason)>;
    void setPageFailureHandler(PageFailureHandler handler) { pageFailure_ = std::move(handler); }
    // Called by the engine (and tests) on the main thread; dropped when no handler is set.
    void deliverPageFailure(const std::string& reason);
    // Called with true when the page starts waiting for a server's answer to one of its navigations
    // (a form it submitted, a frame it opened), with false when that server answered (the page
    // draws its answer next).
    using PageWaitHandler = std::function<void(bool waiting)>;
    void setPageWaitHandler(PageWaitHandler handler) { pageWait_ = std::move(handler); }
    // Called by the engine (and tests) on the main thread; dropped when no handler is set.
    void deliverPageWait(bool waiting);

    // --- test hooks -------------------------------------------------------------------------
    const std::optional<std::string>& lastLoadedHtml() const { return html_; }
    const std::optional<Url>& lastBaseUrl() const { return baseUrl_; }
    int loadCount() const { return loads_; }
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    // Delivers on the main thread to the handler registered under `name` (dropped when none).
    bool deliverScriptMessage(const std::string& name, Any body, FrameInfo frame);
    // Class-wide: the user-agent text every web view reports (default: a fixed generic text).
    static void setUserAgent(std::string userAgent);
    static const std::string& userAgent();
    static const std::string kDefaultUserAgent;
    // Answer for a script on every web view (matched by the exact script text).
    static void setScriptResult(const std::string& script, std::optional<Any> result,
                                std::optional<ScriptError> error = {});

private:
    WebViewConfiguration configuration_;
    Ref<ui::ScrollView> scrollView_;
    bool backForward_ = false;
    std::optional<std::string> html_;
    std::optional<Url> baseUrl_;
    int loads_ = 0;
    std::vector<std::string> scripts_;
    PageFailureHandler pageFailure_;
    PageWaitHandler pageWait_;
    std::unique_ptr<WebEngine> engine_;
    std::optional<std::string> engineFailure_;  // why the installed engine could not make the page
};

}  // namespace plat::web
