/*
 * Reads single members of a JSON object without throwing, giving an empty optional or a null
 * pointer when the member cannot be used. The public overloads for Dict and Any forward to one
 * template per result type, and overload resolution inside it picks the matching presentMember.
 * That lookup filters out absent and null members, so the templates only have to check the kind.
 */
#include "platform/foundation/JsonMembers.h"

namespace plat {

// The pointer refers to the entry inside the Dict, so erasing that entry leaves it dangling.
const Any* presentMember(const Dict& object, std::string_view key) {
    auto found = object.find(std::string(key));
    if (found == object.end() || found->second.isNull()) return nullptr;
    return &found->second;
}

const Any* presentMember(const Any& object, std::string_view key) {
    const Dict* dict = object.asDict();
    return dict ? presentMember(*dict, key) : nullptr;
}

namespace {

template <class Object> std::optional<std::string> stringOf(const Object& object, std::string_view key) {
    const Any* value = presentMember(object, key);
    return value ? value->asString() : std::nullopt;
}

// Shares integerValue with JsonDecoder, so both accept the same numbers: 3.0 gives nullopt by
// default and 3 with wholeFractionsAsIntegers set.
template <class Object>
std::optional<std::int64_t> integerOf(const Object& object, std::string_view key, JsonDecoderOptions options) {
    const Any* value = presentMember(object, key);
    return value ? integerValue(*value, options) : std::nullopt;
}

// A member holding false returns an optional that has a value, so callers must test the optional
// before reading the Boolean.
template <class Object> std::optional<bool> boolOf(const Object& object, std::string_view key) {
    const Any* value = presentMember(object, key);
    return value ? value->asBool() : std::nullopt;
}

// An empty object still yields a pointer; nullptr means the member is absent, null or of another
// kind.
template <class Object> const Dict* objectOf(const Object& object, std::string_view key) {
    const Any* value = presentMember(object, key);
    return value ? value->asDict() : nullptr;
}

template <class Object> const Array* arrayOf(const Object& object, std::string_view key) {
    const Any* value = presentMember(object, key);
    return value ? value->asArray() : nullptr;
}

}  // namespace

std::optional<std::string> stringMember(const Dict& object, std::string_view key) { return stringOf(object, key); }
std::optional<std::string> stringMember(const Any& object, std::string_view key) { return stringOf(object, key); }

std::optional<std::int64_t> integerMember(const Dict& object, std::string_view key, JsonDecoderOptions options) {
    return integerOf(object, key, options);
}
std::optional<std::int64_t> integerMember(const Any& object, std::string_view key, JsonDecoderOptions options) {
    return integerOf(object, key, options);
}

std::optional<bool> boolMember(const Dict& object, std::string_view key) { return boolOf(object, key); }
std::optional<bool> boolMember(const Any& object, std::string_view key) { return boolOf(object, key); }

const Dict* objectMember(const Dict& object, std::string_view key) { return objectOf(object, key); }
const Dict* objectMember(const Any& object, std::string_view key) { return objectOf(object, key); }

const Array* arrayMember(const Dict& object, std::string_view key) { return arrayOf(object, key); }
const Array* arrayMember(const Any& object, std::string_view key) { return arrayOf(object, key); }

}  // namespace plat
