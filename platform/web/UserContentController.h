#pragma once
// The script-message handlers of a web view, by name. Handlers are held strongly until removed
// (as the platform does: a screen that forgets to remove its handler stays alive). Adding a name
// that is already registered is a programming error: it throws std::logic_error, as the platform
// raises. Messages for unregistered names are dropped. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/web/ScriptMessage.h"

namespace plat::web {

class PLAT_EXPORT UserContentController : public Object {
public:
    static Ref<UserContentController> make();
    std::string className() const override { return "UserContentController"; }

    void add(Ref<ScriptMessageHandler> handler, const std::string& name);
    void removeScriptMessageHandler(const std::string& name);
    bool hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }
    // The registered names, in name order.
    std::vector<std::string> names() const;

    // Delivers to the handler registered under `message.name`; returns whether one was there.
    bool deliver(const ScriptMessage& message);

private:
    std::map<std::string, Ref<ScriptMessageHandler>> handlers_;
};

}  // namespace plat::web
