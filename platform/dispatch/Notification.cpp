/*
 * Reads user info without copying it: results point into the notification itself or, from
 * userInfoOrEmpty, to one shared empty Dict.
 */
#include "platform/dispatch/Notification.h"
#include "platform/foundation/Permanent.h"

namespace plat {

const Any* Notification::value(const std::string& key) const {
    if (!userInfo) return nullptr;
    auto found = userInfo->find(key);
    return found == userInfo->end() ? nullptr : &found->second;
}

const Dict& Notification::userInfoOrEmpty() const {
    static const plat::Permanent<Dict> empty;
    return userInfo ? *userInfo : *empty;
}

}  // namespace plat
