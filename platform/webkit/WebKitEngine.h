#pragma once
// The WebKitGTK engine (6.0, the GTK 4 port) behind the platform's WebView. Install it in the
// environment (`Env::webEngine`) and every WebView made afterwards runs its pages in WebKit:
//
//     auto engine = plat::web::WebKitEngineFactory::start();   // throws when it cannot start
//     plat::Env::current().webEngine = engine;
//
// Script messages: the content controller's names are registered in an isolated script world, so
// the page's own scripts cannot reach them; a script of that world injected into the top frame
// only forwards the page's own `window.postMessage({name, body}, "*")` events (`event.source` is
// the top window itself) to them with the event's origin. The WebView then receives each message
// on the main queue with FrameInfo{isMainFrame: true, securityOrigin: that origin ("null" for a
// file page)}. Messages from iframes, and direct calls from the page's world, never arrive.
//
// Navigation: only the loaded page itself, "about:blank"/"about:srcdoc" and https addresses may
// load (iframes: the access control server runs there); everything else is refused, new windows
// too, and the main frame never leaves the loaded page (a load of another address is stopped).
// TLS: errors stay errors; `allowCertificateForHost` trusts one certificate for one host only.
//
// A page that can no longer answer is reported to its WebView (`deliverPageFailure`, from the main
// queue): its web process ended (crashed, killed, or could not start), its own load failed, or an
// https navigation of the page or of one of its frames (the bank's server) got no answer within
// the answer timeout (a server gone away, a Submit that goes nowhere). While such a navigation
// waits for its server the view hears it (`deliverPageWait(true)`, from the main queue), and again
// when the server answered (`deliverPageWait(false)`); one wait at a time: the first answer ends it.
//
// The view: each WebView's page is shown by a WebKit widget of its own (`WebView::nativeView()`, a
// GtkWidget*) that no window holds until a display places it where the WebView is.
//
// Ownership: the factory's state (its web context, network session and answer timeout) is shared by
// the factory and every engine it made, so a view's engine keeps working after the factory has gone
// (the host's exit lets the process's factory go while a form may still stand); that state goes
// with the last of them, on the main thread.
//
// Threads: `start` and everything else on the main thread. GTK is started, and GLib's default main
// context joined to the platform main loop, by the display component (display::GtkRuntime).

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/web/WebEngine.h"

namespace plat::web {

class PLAT_EXPORT WebKitEngineFactory : public WebEngineFactory,
                                        public std::enable_shared_from_this<WebKitEngineFactory> {
public:
    // Starts GTK through the display component (once per process) and makes a web context with an
    // ephemeral network session of its own (nothing is stored on disk). Throws std::runtime_error
    // with a message naming the cause when there is no display server.
    static std::shared_ptr<WebKitEngineFactory> start();
    ~WebKitEngineFactory() override;

    // Trusts the certificate (PEM) for `host` only; a different certificate for it is refused.
    void allowCertificateForHost(const std::string& certificatePem, const std::string& host);
    // Trusts the certificate of the HTTPS server at 127.0.0.1:`port` for 127.0.0.1 only, once it
    // has checked that `authorityPem` signed it for that address: a TLS handshake with the server
    // that never blocks the calling thread (GLib's default context runs it; at most
    // `timeoutSeconds` without progress). `done` then runs on the main thread with whether the
    // certificate is trusted now: false, trusting nothing, when the server cannot be reached, does
    // not speak TLS or its certificate does not check out (at once, before the return, for a text
    // that holds no certificate or a port outside 1-65535).
    void trustLoopbackServer(int port, const std::string& authorityPem, std::function<void(bool trusted)> done,
                             unsigned timeoutSeconds = 10);

    // How long a navigation to an https address may wait for the server's answer before the page
    // is reported unable to answer (default kDefaultAnswerTimeout; tests shorten it). Applies to
    // waits started from now on; a value that is not a positive number is ignored.
    static constexpr double kDefaultAnswerTimeout = 30;
    void setAnswerTimeout(double seconds);

    std::unique_ptr<WebEngine> makeEngine(WebView& webView, const Ref<UserContentController>& controller) override;

    struct Context;

private:
    explicit WebKitEngineFactory(std::shared_ptr<Context> context);
    std::shared_ptr<Context> context_;
};

}  // namespace plat::web
