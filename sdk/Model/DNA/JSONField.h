#pragma once
// The decoded record of one field object of the DNA JSON (a member of a "fields" object). Every
// member is optional: absent or null leaves it unset; a member present with another JSON type makes
// the whole object undecodable (plat::DecodeError). Integers written with a whole fraction (16.0)
// count as integers; 16.5 does not. `name` is the member name in the enclosing "fields" object and
// is never read from the field object itself.
// Thread-safety: a plain value used by the DNA parser on its thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Any;
}

namespace vemo {

class JSONField {
public:
    std::optional<std::int64_t> minLength;
    std::optional<std::int64_t> maxLength;
    std::optional<bool> hidden;
    std::optional<bool> clearOnError;
    std::optional<std::vector<std::string>> validators;
    std::optional<bool> required;
    std::optional<bool> sensitive;
    std::optional<std::string> value;
    std::optional<std::map<std::string, std::string>> values;
    std::string name;

    JSONField() = default;

    // Reads one field object; throws plat::DecodeError when it is not an object or a member has
    // the wrong type.
    static JSONField decode(const plat::Any& object);
};

}  // namespace vemo
