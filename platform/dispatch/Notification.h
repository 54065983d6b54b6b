#pragma once
// One posted notification: its name, the sender (may be null) and the optional user info.
// A missing user info reads like an empty one (`userInfoOrEmpty`).

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <optional>
#include <string>

namespace plat {

struct PLAT_EXPORT Notification {
    std::string name;
    Ref<Object> object;
    std::optional<Dict> userInfo;

    // The user-info entry for `key`, or null (also when there is no user info).
    const Any* value(const std::string& key) const;
    const Dict& userInfoOrEmpty() const;

    // The entry for `key` read strictly as a T (`Any::as<T>`): absent when missing, when there is
    // no user info, or when the value is of another kind (a Bool is not an Int, "302" is not 302).
    // Object references read with a kind-of test: `get<Ref<TextField>>(kActiveField)`.
    template <class T> std::optional<T> get(const std::string& key) const {
        const Any* entry = value(key);
        if (!entry) return std::nullopt;
        return entry->as<T>();
    }
};

}  // namespace plat
