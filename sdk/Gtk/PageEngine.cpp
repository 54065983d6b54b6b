#include "sdk/Gtk/PageEngine.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Env.h"
#include "platform/web/WebEngine.h"
#include "sdk/VemoInternal.h"
#ifdef VEMO_GTK_WEB_ENGINE
#include "platform/foundation/Permanent.h"
#include "platform/webkit/WebKitEngine.h"
#endif

namespace vemo::gtk {

namespace {

// Stands where the engine cannot start (or none is built in): every web view it is asked for gets
// no page, so the page it loads ends the payment at once with `reason`, as a page that cannot answer.
class NoEngine final : public plat::web::WebEngineFactory {
public:
    explicit NoEngine(std::string reason) : reason_(std::move(reason)) {}
    std::unique_ptr<plat::web::WebEngine> makeEngine(plat::web::WebView&,
                                                     const plat::Ref<plat::web::UserContentController>&) override {
        throw std::runtime_error(reason_);
    }

private:
    const std::string reason_;
};

}  // namespace

#ifdef VEMO_GTK_WEB_ENGINE
void PageEngine::prepare() {
    static plat::Permanent<std::shared_ptr<plat::web::WebKitEngineFactory>> engine;
    static plat::Permanent<std::shared_ptr<NoEngine>> none;  // stands in while the engine cannot start
    static plat::Permanent<std::optional<std::pair<int, std::string>>> checked;  // the simulator checked last
    plat::Env& env = plat::Env::current();
    if (!env.webEngine || env.webEngine == *none) {
        if (!*engine) {
            try {
                *engine = plat::web::WebKitEngineFactory::start();
                // The engine's web processes end with its context, so it goes at exit as it would
                // with a plain static: on the exiting main thread, nothing of it is kept (the
                // environment's reference included) and no web process outlives the host. A web
                // view still standing keeps the context its engine reads (WebKitEngine.h).
                std::atexit([] {
                    if (!plat::MainQueue::isMainThread() || !*engine) return;
                    plat::Env& current = plat::Env::current();
                    if (current.webEngine == *engine) current.webEngine.reset();
                    engine->reset();
                });
            } catch (const std::exception& error) {
                plat::Console::print({"VemoGtk: the 3-D Secure page has no web engine:", error.what()});
                *none = std::make_shared<NoEngine>(error.what());
                env.webEngine = *none;
                return;
            }
        }
        env.webEngine = *engine;
    }
    if (!*engine || env.webEngine != *engine) return;  // the host's own engine trusts what it wants
    const auto server = frontEnd().loopbackTestServer();
    if (!server) return;
    std::pair<int, std::string> wanted{server->port, server->authorityPem};
    // Checked once, off the GTK thread's way (a handshake): a failure is not tried again until the
    // host names another simulator.
    if (*checked == wanted) return;
    *checked = std::move(wanted);
    (*engine)->trustLoopbackServer(server->port, server->authorityPem, [](bool trusted) {
        if (!trusted) plat::Console::print({"VemoGtk: the loopback test server's certificate was not trusted"});
    });
}
#else
void PageEngine::prepare() {
    plat::Env& env = plat::Env::current();
    if (!env.webEngine) env.webEngine = std::make_shared<NoEngine>(kNoEngineBuilt);
}
#endif

}  // namespace vemo::gtk
