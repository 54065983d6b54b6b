/*
 * Keeps one handler per name in a map and passes each incoming message to the handler its name
 * selects.
 */
#include "platform/web/UserContentController.h"

#include <stdexcept>

#include "platform/ui/MainThread.h"

namespace plat::web {

Ref<UserContentController> UserContentController::make() { return std::make_shared<UserContentController>(); }

void UserContentController::add(Ref<ScriptMessageHandler> handler, const std::string& name) {
    PLAT_UI_MAIN();
    bool duplicate = handlers_.count(name) != 0;
    // Thrown before the map is touched, so the handler registered first stays in place.
    if (duplicate) throw std::logic_error("script message handler already registered: " + name);
    handlers_[name] = std::move(handler);
}

void UserContentController::removeScriptMessageHandler(const std::string& name) {
    PLAT_UI_MAIN();
    handlers_.erase(name);
}

std::vector<std::string> UserContentController::names() const {
    std::vector<std::string> all;
    for (const auto& entry : handlers_) all.push_back(entry.first);
    return all;
}

bool UserContentController::deliver(const ScriptMessage& message) {
    PLAT_UI_MAIN();
    auto it = handlers_.find(message.name);
    if (it == handlers_.end()) return false;
    Ref<ScriptMessageHandler> handler = it->second;  // may remove itself while handling
    // The handler may drop the last outside reference to this controller while it still uses the
    // `controller` argument; this reference keeps it alive until the call returns, and requires a
    // controller owned by a Ref.
    Ref<Object> keep = shared_from_this();
    handler->didReceive(*this, message);
    return true;
}

}  // namespace plat::web
