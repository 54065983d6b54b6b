#pragma once
// The engine behind a WebView, chosen through the platform environment (`Env::webEngine`): without
// one a WebView only records what it is asked (the default for unit tests); with one it also hands
// every load and script evaluation to the engine, and the engine hands the page's script messages
// back through `WebView::deliverScriptMessage` on the main thread, with the sending frame's
// information, for the names its content controller holds when a page is loaded; a page that can
// no longer answer goes back through `WebView::deliverPageFailure`, and a page that waits for a
// server's answer (and the end of that wait) through `WebView::deliverPageWait`, on the main thread. The
// WebKitGTK engine (platform/webkit, its own build component) is one.
//
// Ownership: a WebView owns its engine and destroys it with itself; the engine keeps a plain
// reference to its WebView and must not call it after its own destruction.
// Threads: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Geometry.h"

namespace plat::web {

class WebView;
class UserContentController;
struct ScriptError;

class PLAT_EXPORT WebEngine {
public:
    using ScriptCompletion = std::function<void(std::optional<Any>, std::optional<ScriptError>)>;

    virtual ~WebEngine() = default;
    virtual void loadHTMLString(const std::string& html, const std::optional<Url>& baseUrl) = 0;
    // Calls `completion` later, on the main thread, with the result or the error.
    virtual void evaluateJavaScript(const std::string& script, ScriptCompletion completion) = 0;
    virtual void setSize(ui::Size size) { (void)size; }
    // The toolkit's widget that shows the page (a GtkWidget* for the WebKitGTK engine), for a
    // display to place where the WebView is; null when the engine shows nothing itself. The engine
    // owns it and keeps it until it is destroyed itself; a display that holds it takes its own
    // reference and takes it out of its parent when the WebView leaves the window.
    virtual void* nativeView() const { return nullptr; }
};

class PLAT_EXPORT WebEngineFactory {
public:
    virtual ~WebEngineFactory() = default;
    // The engine for `webView`'s pages. An engine that cannot start throws (std::exception, its
    // message naming the cause) or returns null: the view then fails every page it loads.
    virtual std::unique_ptr<WebEngine> makeEngine(WebView& webView, const Ref<UserContentController>& controller) = 0;
};

}  // namespace plat::web
