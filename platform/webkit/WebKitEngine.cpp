#include "platform/webkit/WebKitEngine.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/ReleasedOnMain.h"
#include "platform/display/GtkRuntime.h"
#include "platform/display/LoopSource.h"
#include "platform/display/SignalConnection.h"
#include "platform/foundation/Json.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"

namespace plat::web {

using display::SignalConnection;

namespace {

// The world the message handlers and the forwarder live in; the page's scripts cannot see it.
constexpr const char* kWorld = "vemo-bridge";

// Forwards the top window's own postMessage events {name, body} to the handler of that name in
// this world, with the event's origin. Iframes' messages have another source and are ignored.
constexpr const char* kForwarder = R"JS(
(function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers) return;
  window.addEventListener('message', function (event) {
    if (event.source !== window) return;
    var origin = String(event.origin);
    var data = event.data;
    if (data === null || typeof data !== 'object' || typeof data.name !== 'string') return;
    if (!Object.prototype.hasOwnProperty.call(handlers, data.name) && !handlers[data.name]) return;
    try {
      handlers[data.name].postMessage(JSON.stringify({ origin: origin, body: data.body === undefined ? null : data.body }));
    } catch (e) {}
  });
})();
)JS";

std::string originOf(const std::string& origin) {
    // WebKit writes a file page's origin "file://"; the platform writes opaque origins "null".
    if (origin.empty() || origin == "file://" || origin == "null") return "null";
    return origin;
}

void logLine(const std::string& line) { std::fprintf(stderr, "web engine: %s\n", line.c_str()); }

}  // namespace

struct WebKitEngineFactory::Context {
    WebKitWebContext* web = nullptr;
    WebKitNetworkSession* network = nullptr;
    double answerTimeout = WebKitEngineFactory::kDefaultAnswerTimeout;
    ~Context() {
        if (network) g_object_unref(network);
        if (web) g_object_unref(web);
    }
};

class WebKitEngine final : public WebEngine {
public:
    WebKitEngine(std::shared_ptr<const WebKitEngineFactory::Context> context, WebView& view,
                 Ref<UserContentController> controller)
        : context_(std::move(context)),
          view_(view),
          controller_(std::move(controller)),
          alive_(std::make_shared<int>(0)) {
        manager_ = webkit_user_content_manager_new();
        WebKitUserScript* script =
            webkit_user_script_new_for_world(kForwarder, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager_, script);
        webkit_user_script_unref(script);
        webView_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_->web, "network-session",
                                                context_->network, "user-content-manager", manager_, nullptr));
        g_object_ref_sink(webView_);
        WebKitSettings* settings = webkit_web_view_get_settings(webView_);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
        setSize(view.frame().size);
        // A decision that failed is left to the engine (which ignores a refused navigation's page
        // anyway: the page's own checks still stand).
        signals_.push_back(SignalConnection::connect(
            webView_, "decide-policy", "a navigation's decision",
            [this](WebKitWebView* shown, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
                return onDecidePolicy(shown, decision, type, this);
            },
            FALSE));
        signals_.push_back(SignalConnection::connect(
            webView_, "load-changed", "a page's load",
            [this](WebKitWebView* shown, WebKitLoadEvent event) { onLoadChanged(shown, event, this); }));
        signals_.push_back(SignalConnection::connect(
            webView_, "load-failed-with-tls-errors", "a page's certificate",
            [](WebKitWebView* shown, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags errors)
                -> gboolean { return onTlsError(shown, uri, certificate, errors, nullptr); },
            FALSE));
        signals_.push_back(SignalConnection::connect(
            webView_, "load-failed", "a page's failed load",
            [this](WebKitWebView* shown, WebKitLoadEvent event, gchar* uri, GError* error) -> gboolean {
                return onLoadFailed(shown, event, uri, error, this);
            },
            FALSE));
        signals_.push_back(SignalConnection::connect(
            webView_, "web-process-terminated", "a page's process ending",
            [this](WebKitWebView* shown, WebKitWebProcessTerminationReason why) { onProcessEnded(shown, why, this); }));
        registerNames();
    }

    ~WebKitEngine() override {
        stopWatch();
        signals_.clear();
        for (auto& handler : handlers_) handler->received.disconnect();
        for (auto& handler : handlers_)
            webkit_user_content_manager_unregister_script_message_handler(manager_, handler->name.c_str(), kWorld);
        // The engine aborts the process when a view is torn down in the middle of a navigation or
        // of a message it is delivering (a 3-D Secure page often is, as the form closes after the
        // payment): stop the page now and let GLib release the view on its next idle turn, outside
        // whatever call released this engine.
        webkit_web_view_stop_loading(webView_);
        display::addIdle("releasing a web view", [webView = webView_, manager = manager_] {
            g_object_unref(webView);
            g_object_unref(manager);
            return false;
        });
    }

    void loadHTMLString(const std::string& html, const std::optional<Url>& baseUrl) override {
        registerNames();
        pageUri_ = baseUrl ? baseUrl->absoluteString() : std::string("about:blank");
        // A directory's address ends with '/', so the page's relative references stay inside it.
        if (baseUrl && baseUrl->scheme() == "file" && pageUri_.back() != '/') pageUri_ += '/';
        webkit_web_view_load_html(webView_, html.c_str(), baseUrl ? pageUri_.c_str() : nullptr);
    }

    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override {
        if (pageUri_.empty() && script == "navigator.userAgent") {
            // A view given no page has no page process yet, and asking it would start one: the
            // user agent its pages will read is the settings' own, so a form whose payment never
            // shows the bank's page starts no web process (nor leaves one behind at exit).
            const char* agent = webkit_settings_get_user_agent(webkit_web_view_get_settings(webView_));
            MainQueue::async([alive = std::weak_ptr<int>(alive_), completion = std::move(completion),
                              answer = Any(std::string(agent ? agent : ""))] {
                if (!alive.expired() && completion) completion(answer, std::nullopt);
            });
            return;
        }
        auto answered = [alive = std::weak_ptr<int>(alive_), completion = std::move(completion)](GObject* source,
                                                                                                 GAsyncResult* result) {
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            std::optional<Any> answer;
            std::optional<ScriptError> failure;
            if (value) {
                answer = toAny(value);
                g_object_unref(value);
            } else {
                failure = ScriptError{"WKErrorDomain", 4, error ? error->message : "script failed"};
            }
            if (error) g_error_free(error);
            if (alive.expired() || !completion) return;
            MainQueue::async([completion, answer, failure] { completion(answer, failure); });
        };
        webkit_web_view_evaluate_javascript(webView_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, display::guardedReady,
                                            display::completion("a script's answer", std::move(answered)));
    }

    void* nativeView() const override { return webView_; }

    void setSize(ui::Size size) override {
        const int width = std::max(1, static_cast<int>(size.width));
        const int height = std::max(1, static_cast<int>(size.height));
        gtk_widget_set_size_request(GTK_WIDGET(webView_), width, height);
    }

private:
    struct Handler {
        WebKitEngine* engine;
        std::string name;
        display::SignalConnection received;
    };

    static Any toAny(JSCValue* value) {
        if (jsc_value_is_string(value)) {
            char* text = jsc_value_to_string(value);
            Any result(std::string(text ? text : ""));
            g_free(text);
            return result;
        }
        if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) return Any();
        char* json = jsc_value_to_json(value, 0);
        std::optional<Any> parsed = json ? parseJson(json) : std::nullopt;
        g_free(json);
        return parsed.value_or(Any());
    }

    void registerNames() {
        for (const std::string& name : controller_->names()) {
            bool known = std::any_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->name == name; });
            if (known) continue;
            auto handler = std::make_unique<Handler>(Handler{this, name, {}});
            const std::string signal = "script-message-received::" + name;
            Handler* receiving = handler.get();
            handler->received =
                SignalConnection::connect(manager_, signal.c_str(), "a page's message",
                                          [receiving](WebKitUserContentManager* manager, JSCValue* value) {
                                              onScriptMessage(manager, value, receiving);
                                          });
            webkit_user_content_manager_register_script_message_handler(manager_, name.c_str(), kWorld);
            handlers_.push_back(std::move(handler));
        }
    }

    static void onScriptMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
        auto* handler = static_cast<Handler*>(data);
        // The forwarder sends {origin, body} as JSON text; anything else did not come through it.
        if (!value || !jsc_value_is_string(value)) return;
        char* text = jsc_value_to_string(value);
        std::optional<Any> envelope = text ? parseJson(text) : std::nullopt;
        g_free(text);
        if (!envelope || !envelope->asDict()) return;
        const Any* origin = envelope->find("origin");
        const Any* body = envelope->find("body");
        FrameInfo frame{true, originOf(origin ? origin->asString().value_or("") : ""), std::nullopt};
        if (auto url = Url::parse(handler->engine->pageUri_)) frame.requestUrl = *url;
        Weak<WebView> weak = std::static_pointer_cast<WebView>(handler->engine->view_.ref());
        MainQueue::async([weak, name = handler->name, payload = body ? *body : Any(), frame] {
            if (auto view = weak.lock()) view->deliverScriptMessage(name, payload, frame);
        });
    }

    // Whether `uri` is the page's own address, compared as URLs: the engine reports the normal
    // form of the address it was given ("lib/pkgconfig/../../lib/" as "lib/").
    bool isPageUri(const std::string& uri) const {
        if (pageUri_.empty()) return false;
        if (uri == pageUri_) return true;
        const auto given = Url::parse(uri);
        const auto page = Url::parse(pageUri_);
        return given && page && given->isSameResource(*page);
    }

    bool allowed(const std::string& uri) const {
        if (uri == "about:blank" || uri == "about:srcdoc") return true;
        if (isPageUri(uri)) return true;
        return uri.rfind("https://", 0) == 0;
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        auto* self = static_cast<WebKitEngine*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE && self->watch_) {  // a server answered
            self->stopWatch();
            self->tellWaiting(false);
        }
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri && self->allowed(uri)) {
            // The bank's server (the page and its frames navigate to https addresses) must answer.
            if (std::string(uri).rfind("https://", 0) == 0) self->watchAnswer();
            webkit_policy_decision_use(decision);
        } else {
            logLine(std::string("navigation refused: ") +
                    (uri ? Url::parse(uri) ? Url::parse(uri)->scheme() : "?" : "?"));
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<WebKitEngine*>(data);
        if (event != WEBKIT_LOAD_STARTED || self->pageUri_.empty()) return;
        const char* uri = webkit_web_view_get_uri(webView);
        if (uri && !self->isPageUri(uri)) {
            logLine("the page may not leave its address: load stopped");
            webkit_web_view_stop_loading(webView);
        }
    }

    static gboolean onTlsError(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags, gpointer) {
        logLine("TLS certificate refused");
        return FALSE;
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
        // A load this engine stopped, or replaced by the next one, is no failure of the page.
        const bool stopped = error && (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                                       g_error_matches(error, WEBKIT_POLICY_ERROR,
                                                       WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE));
        if (!stopped) static_cast<WebKitEngine*>(data)->pageFailed("the page failed to load");
        return FALSE;
    }

    static void onProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
        static_cast<WebKitEngine*>(data)->pageFailed("the page's web process ended");
    }

    // Starts the wait for a server's answer to a navigation, unless one runs.
    void watchAnswer() {
        if (watch_) return;
        tellWaiting(true);
        const double ms = std::clamp(context_->answerTimeout * 1000.0, 1.0, 24.0 * 3600 * 1000);
        watch_ = display::addTimeout("waiting for the bank's server", static_cast<unsigned>(ms), [this] {
            watch_ = 0;
            pageFailed("the bank's server did not answer");
            return false;
        });
    }

    void stopWatch() {
        if (watch_) g_source_remove(std::exchange(watch_, 0));
    }

    // Tells the view, from the main queue (outside the engine's signal), that the page waits for a
    // server's answer, or no longer does.
    void tellWaiting(bool waiting) {
        Weak<WebView> weak = std::static_pointer_cast<WebView>(view_.ref());
        MainQueue::async([weak, waiting] {
            if (auto view = weak.lock()) view->deliverPageWait(waiting);
        });
    }

    // Tells the view, from the main queue (outside the engine's signal), that the page cannot answer.
    void pageFailed(const std::string& reason) {
        stopWatch();
        logLine(reason);
        Weak<WebView> weak = std::static_pointer_cast<WebView>(view_.ref());
        MainQueue::async([weak, reason] {
            if (auto view = weak.lock()) view->deliverPageFailure(reason);
        });
    }

    std::shared_ptr<const WebKitEngineFactory::Context> context_;  // shared with the factory: it may go first
    WebView& view_;
    Ref<UserContentController> controller_;
    guint watch_ = 0;  // the wait for a server's answer to the page's last navigation
    std::shared_ptr<int> alive_;
    WebKitUserContentManager* manager_ = nullptr;
    WebKitWebView* webView_ = nullptr;
    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<SignalConnection> signals_;
    std::string pageUri_;
};

WebKitEngineFactory::WebKitEngineFactory(std::shared_ptr<Context> context) : context_(std::move(context)) {}

WebKitEngineFactory::~WebKitEngineFactory() = default;

std::shared_ptr<WebKitEngineFactory> WebKitEngineFactory::start() {
    std::string error;
    if (!display::GtkRuntime::start(&error))
        throw std::runtime_error("the WebKitGTK web engine cannot start: " + error);
    // Held by the factory and its engines, whichever goes last and on whatever thread: the web
    // context and the network session are let go on main.
    auto context = releasedOnMain(std::make_shared<Context>());
    context->web = webkit_web_context_new();
    webkit_web_context_set_cache_model(context->web, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    context->network = webkit_network_session_new_ephemeral();
    return std::shared_ptr<WebKitEngineFactory>(new WebKitEngineFactory(std::move(context)));
}

void WebKitEngineFactory::allowCertificateForHost(const std::string& certificatePem, const std::string& host) {
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(certificatePem.c_str(), -1, &error);
    if (!certificate) {
        std::string message = error ? error->message : "unreadable certificate";
        if (error) g_error_free(error);
        throw std::invalid_argument("web engine: " + message);
    }
    webkit_network_session_allow_tls_certificate_for_host(context_->network, certificate, host.c_str());
    g_object_unref(certificate);
}

namespace {

// One check of the loopback server's certificate, run by GLib's default context.
struct LoopbackCheck {
    WebKitNetworkSession* network = nullptr;  // referenced: the check may outlive the factory
    GTlsCertificate* authority = nullptr;
    GSocketConnectable* identity = nullptr;
    GSocketClient* client = nullptr;
    GIOStream* tls = nullptr;
    std::function<void(bool)> done;
    display::SignalConnection accepting;  // the TLS stream's certificate check

    ~LoopbackCheck() {
        if (tls) {
            accepting.disconnect();
            g_io_stream_close_async(tls, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
            g_object_unref(tls);
        }
        g_object_unref(client);
        g_object_unref(identity);
        g_object_unref(authority);
        g_object_unref(network);
    }

    // Trusts `peer` when the authority signed it for 127.0.0.1, then reports (once; frees the check).
    static void finish(LoopbackCheck* check, GTlsCertificate* peer) {
        std::unique_ptr<LoopbackCheck> owned(check);
        const bool trusted = peer && g_tls_certificate_verify(peer, check->identity, check->authority) == 0;
        if (trusted) webkit_network_session_allow_tls_certificate_for_host(check->network, peer, "127.0.0.1");
        if (check->done) check->done(trusted);
    }

    static void connected(GObject* client, GAsyncResult* result, LoopbackCheck* check) {
        GSocketConnection* connection =
            g_socket_client_connect_to_host_finish(G_SOCKET_CLIENT(client), result, nullptr);
        if (connection) check->tls = g_tls_client_connection_new(G_IO_STREAM(connection), check->identity, nullptr);
        if (connection) g_object_unref(connection);  // the TLS stream holds it
        if (!check->tls) return finish(check, nullptr);
        // The system's authorities never sign a loopback address: the given one decides.
        // A check that failed refuses the certificate.
        check->accepting = display::SignalConnection::connect(
            check->tls, "accept-certificate", "checking the loopback server's certificate",
            [check](GTlsConnection*, GTlsCertificate* certificate, GTlsCertificateFlags) -> gboolean {
                return g_tls_certificate_verify(certificate, check->identity, check->authority) == 0;
            },
            FALSE);
        g_tls_connection_handshake_async(
            G_TLS_CONNECTION(check->tls), G_PRIORITY_DEFAULT, nullptr, display::guardedReady,
            display::completion("the loopback server's handshake",
                                [check](GObject* tls, GAsyncResult* shaken) { handshaken(tls, shaken, check); }));
    }

    static void handshaken(GObject* tls, GAsyncResult* result, LoopbackCheck* check) {
        const bool shaken = g_tls_connection_handshake_finish(G_TLS_CONNECTION(tls), result, nullptr);
        finish(check, shaken ? g_tls_connection_get_peer_certificate(G_TLS_CONNECTION(tls)) : nullptr);
    }
};

}  // namespace

void WebKitEngineFactory::trustLoopbackServer(int port, const std::string& authorityPem,
                                              std::function<void(bool trusted)> done, unsigned timeoutSeconds) {
    GTlsCertificate* authority = g_tls_certificate_new_from_pem(authorityPem.c_str(), -1, nullptr);
    if (!authority || port <= 0 || port > 65535) {
        if (authority) g_object_unref(authority);
        if (done) done(false);
        return;
    }
    constexpr const char* kLoopback = "127.0.0.1";
    auto* check = new LoopbackCheck;
    check->network = WEBKIT_NETWORK_SESSION(g_object_ref(context_->network));
    check->authority = authority;
    check->identity = g_network_address_new(kLoopback, static_cast<guint16>(port));
    check->client = g_socket_client_new();
    check->done = std::move(done);
    g_socket_client_set_timeout(check->client, timeoutSeconds);
    // The caller's `done` runs in the last completion, under the loop guard.
    g_socket_client_connect_to_host_async(
        check->client, kLoopback, static_cast<guint16>(port), nullptr, display::guardedReady,
        display::completion("connecting to the loopback server", [check](GObject* client, GAsyncResult* result) {
            LoopbackCheck::connected(client, result, check);
        }));
}

void WebKitEngineFactory::setAnswerTimeout(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) context_->answerTimeout = seconds;
}

std::unique_ptr<WebEngine> WebKitEngineFactory::makeEngine(WebView& webView,
                                                           const Ref<UserContentController>& controller) {
    return std::make_unique<WebKitEngine>(context_, webView, controller);
}

}  // namespace plat::web
