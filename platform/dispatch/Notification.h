#pragma once
// One posted notification: its name, the sender (may be null) and the optional user info.
// A missing user info reads like an empty one (`userInfoOrEmpty`).

#include "platform/foundation/Any.h"
#include "platform/foundation/Object.h"

#include <optional>
#include <string>

namespace plat {

struct Notification {
    std::string name;
    Ref<Object> object;
    std::optional<Dict> userInfo;

    // The user-info entry for `key`, or null (also when there is no user info).
    const Any* value(const std::string& key) const;
    const Dict& userInfoOrEmpty() const;
};

}  // namespace plat
