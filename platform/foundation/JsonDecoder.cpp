/*
 * Turns members of a parsed JSON object into typed C++ values, or throws a DecodeError naming the
 * key and what was found. The header's decode and decodeIfPresent templates look the key up
 * through member, drop null, and pass a null T pointer whose type alone picks the convert
 * overload. The integer overloads rest on integerValue and unsignedValue, which also work without
 * a decoder. A conversion that fails ends in mismatch, so a value that is returned has passed its
 * check.
 */
#include "platform/foundation/JsonDecoder.h"

#include <cmath>
#include <limits>

namespace plat {

// The base class is initialised before the members, so the message is built from both strings
// before they are moved.
DecodeError::DecodeError(std::string key_, std::string reason_)
    : std::runtime_error("cannot decode \"" + key_ + "\": " + reason_),
      key(std::move(key_)),
      reason(std::move(reason_)) {}

namespace {

// A finite double without fractional part, inside [low, high] (bounds given as doubles that are
// exactly representable: -2^63, 2^63, 2^64).
bool wholeInRange(double d, double low, double highExclusive) {
    // The upper bound is exclusive because INT64_MAX and UINT64_MAX have no exact double, and
    // casting 2^63 itself to int64 would overflow. 3.0 equals its truncation and passes; 10.5
    // truncates to 10 and fails.
    return std::isfinite(d) && std::trunc(d) == d && d >= low && d < highExclusive;
}

const char* kindName(const Any& value) {
    switch (value.kind()) {
    case Any::Kind::Null: return "null";
    case Any::Kind::Bool: return "a Bool";
    case Any::Kind::Int:
    case Any::Kind::UInt: return "an integer";
    case Any::Kind::Double: return "a number with a fraction or exponent";
    case Any::Kind::String: return "a string";
    case Any::Kind::Array: return "an array";
    case Any::Kind::Dict: return "an object";
    case Any::Kind::Object: return "an object reference";
    case Any::Kind::Opaque: return "an opaque value";
    }
    return "an unknown value";
}

// Being noreturn lets the convert overloads end on this call without a return statement. For -1
// read as unsigned, the reason is "type mismatch: expected an unsigned integer, found an integer".
[[noreturn]] void mismatch(std::string_view key, const char* expected, const Any& found) {
    throw DecodeError(std::string(key),
                      std::string("type mismatch: expected ") + expected + ", found " + kindName(found));
}

}  // namespace

std::optional<std::int64_t> integerValue(const Any& value, JsonDecoderOptions options) {
    if (auto i = value.asInt()) return i;
    // The kind is tested first because the optional from asDouble is dereferenced unchecked. Large
    // literals may already be rounded as doubles: 9007199254740993.0 yields 9007199254740992.
    if (options.wholeFractionsAsIntegers && value.kind() == Any::Kind::Double) {
        double d = *value.asDouble();
        if (wholeInRange(d, -9223372036854775808.0, 9223372036854775808.0)) return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> unsignedValue(const Any& value, JsonDecoderOptions options) {
    if (auto u = value.asUInt()) return u;
    if (options.wholeFractionsAsIntegers && value.kind() == Any::Kind::Double) {
        double d = *value.asDouble();
        // -0.0 passes, since it compares equal to 0.0, and becomes 0.
        if (wholeInRange(d, 0.0, 18446744073709551616.0)) return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

JsonDecoder::JsonDecoder(const Any& object, JsonDecoderOptions options) : object_(object), options_(options) {}

const Any* JsonDecoder::member(std::string_view key) const {
    // A non-object throws here, so a null result means the key is absent; decode relies on that to
    // tell "missing" from "null".
    if (!object_.asDict()) throw DecodeError("", "not an object");
    return object_.find(key);
}

bool JsonDecoder::contains(std::string_view key) const {
    const Any* value = member(key);
    return value && !value->isNull();
}

std::uint64_t JsonDecoder::convert(const Any& value, std::string_view key, std::uint64_t*) const {
    if (auto u = unsignedValue(value, options_)) return *u;
    mismatch(key, "an unsigned integer", value);
}

std::int64_t JsonDecoder::convert(const Any& value, std::string_view key, std::int64_t*) const {
    if (auto i = integerValue(value, options_)) return *i;
    mismatch(key, "an integer", value);
}

int JsonDecoder::convert(const Any& value, std::string_view key, int*) const {
    auto i = integerValue(value, options_);
    // The range is checked on the 64-bit value before narrowing: 2147483648 is refused here
    // instead of wrapping.
    if (i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
        return static_cast<int>(*i);
    mismatch(key, "a 32-bit integer", value);
}

double JsonDecoder::convert(const Any& value, std::string_view key, double*) const {
    if (auto d = value.asDouble()) return *d;
    mismatch(key, "a number", value);
}

bool JsonDecoder::convert(const Any& value, std::string_view key, bool*) const {
    if (auto b = value.asBool()) return *b;
    mismatch(key, "a Bool", value);
}

std::string JsonDecoder::convert(const Any& value, std::string_view key, std::string*) const {
    if (auto s = value.asString()) return *s;
    mismatch(key, "a string", value);
}

std::vector<std::string> JsonDecoder::convert(const Any& value, std::string_view key, std::vector<std::string>*) const {
    auto* array = value.asArray();
    if (!array) mismatch(key, "an array of strings", value);
    std::vector<std::string> out;
    out.reserve(array->size());
    for (auto& item : *array) {
        auto s = item.asString();
        // The error describes the offending element, not the array: ["a", 1] reports an integer
        // found. One bad element discards the whole result.
        if (!s) mismatch(key, "an array of strings", item);
        out.push_back(std::move(*s));
    }
    return out;
}

std::map<std::string, std::string> JsonDecoder::convert(const Any& value, std::string_view key,
                                                        std::map<std::string, std::string>*) const {
    auto* dict = value.asDict();
    if (!dict) mismatch(key, "an object of strings", value);
    std::map<std::string, std::string> out;
    for (auto& [name, item] : *dict) {
        auto s = item.asString();
        if (!s) mismatch(key, "an object of strings", item);
        out.emplace(name, std::move(*s));
    }
    return out;
}

Any JsonDecoder::convert(const Any& value, std::string_view, Any*) const { return value; }

Dict JsonDecoder::convert(const Any& value, std::string_view key, Dict*) const {
    if (auto* dict = value.asDict()) return *dict;
    mismatch(key, "an object", value);
}

Array JsonDecoder::convert(const Any& value, std::string_view key, Array*) const {
    if (auto* array = value.asArray()) return *array;
    mismatch(key, "an array", value);
}

}  // namespace plat
