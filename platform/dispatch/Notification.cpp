#include "platform/dispatch/Notification.h"

namespace plat {

const Any* Notification::value(const std::string& key) const {
    if (!userInfo) return nullptr;
    auto found = userInfo->find(key);
    return found == userInfo->end() ? nullptr : &found->second;
}

const Dict& Notification::userInfoOrEmpty() const {
    static const Dict empty;
    return userInfo ? *userInfo : empty;
}

}  // namespace plat
