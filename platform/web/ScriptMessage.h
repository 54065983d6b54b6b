#pragma once
// A message a page posted to a named handler, with the frame that sent it so the receiver can
// check the sender (main frame? which origin?). Delivered on the main thread.

#include <string>

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Url.h"

namespace plat::web {

class WebView;
class UserContentController;

struct PLAT_EXPORT FrameInfo {
    bool isMainFrame = true;
    // "scheme://host[:port]", or "null" for an opaque origin (a file page, a sandboxed frame).
    std::string securityOrigin;
    std::optional<Url> requestUrl;
};

struct PLAT_EXPORT ScriptMessage {
    std::string name;
    Any body;
    FrameInfo frame;
    Weak<WebView> webView;
};

class PLAT_EXPORT ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceive(UserContentController& controller, const ScriptMessage& message) = 0;
};

}  // namespace plat::web
