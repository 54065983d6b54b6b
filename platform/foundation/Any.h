#pragma once
// A tagged value: null, Bool, signed or unsigned 64-bit integer, double, UTF-8 string, Array, Dict,
// a platform object (`Ref<Object>`) or an opaque payload (`std::any`, e.g. rule lists, rectangles).
// It is what JSON parses into, what property lists read into, and the value type of user-info and
// option dictionaries.
//
// Reads are strict and never convert between kinds: a Bool never reads as a number and a number
// never as a Bool, a string never reads as a number ("302" is not 302), a number never as a string.
// Integers read across the signed/unsigned split when the value fits; a double never reads as an
// integer (see JsonDecoder for the one place a whole double may count as an integer).
//
// Value semantics: copying an Any copies the whole tree (objects and opaque payloads are shared by
// reference, as they are reference types). Thread-safety: like std::string — concurrent reads are
// safe, writes need the owner's own synchronisation.

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <any>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat {

class Any;

namespace detail {
template <class T> struct IsObjectRef : std::false_type {};
template <class U> struct IsObjectRef<std::shared_ptr<U>> : std::is_base_of<Object, U> {};
}  // namespace detail

// What an Any holds (Any::Kind), in the order of its storage's alternatives.
enum class AnyKind { Null, Bool, Int, UInt, Double, String, Array, Dict, Object, Opaque };

using Array = std::vector<Any>;
using Dict = std::map<std::string, Any>;

class PLAT_EXPORT Any {
public:
    using Kind = AnyKind;

    Any() = default;  // null
    Any(std::nullptr_t) {}
    Any(bool value) : value_(value) {}
    Any(int value) : value_(static_cast<std::int64_t>(value)) {}
    Any(long value) : value_(static_cast<std::int64_t>(value)) {}
    Any(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Any(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    // Unsigned 64-bit values that fit in int64 are stored as Int, larger ones as UInt.
    Any(unsigned long value) { setUnsigned(value); }
    Any(unsigned long long value) { setUnsigned(value); }
    Any(double value) : value_(value) {}
    Any(const char* value) : value_(std::string(value)) {}
    Any(std::string value) : value_(std::move(value)) {}
    Any(std::string_view value) : value_(std::string(value)) {}
    Any(Array value) : value_(std::move(value)) {}
    Any(Dict value) : value_(std::move(value)) {}
    Any(Ref<Object> value) : value_(std::move(value)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
    Any(Ref<T> value) : value_(Ref<Object>(std::move(value))) {}

    // An opaque payload, read back with `as<T>()` or `asOpaque()`.
    static Any opaque(std::any payload);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::UInt || kind() == Kind::Double; }

    std::optional<bool> asBool() const;
    // Int, or UInt that fits; never Bool, Double or String.
    std::optional<std::int64_t> asInt() const;
    // UInt, or non-negative Int; never Bool, Double or String.
    std::optional<std::uint64_t> asUInt() const;
    // Any number (Int, UInt, Double); never Bool or String.
    std::optional<double> asDouble() const;
    std::optional<std::string> asString() const;
    const Array* asArray() const;
    Array* asArray();
    const Dict* asDict() const;
    Dict* asDict();
    Ref<Object> asObject() const;
    const std::any* asOpaque() const;

    // Typed read: bool, any integral type (range-checked), double/float, std::string, Array, Dict,
    // Ref<Object> or Ref<Subclass> (kind-of test), otherwise the opaque payload's exact type.
    template <class T> std::optional<T> as() const;

    // Dictionary member, null when this is not a Dict or the key is missing.
    const Any* find(std::string_view key) const;

    // Readable rendering of the whole value: dicts as {"key": value, …} in key order, arrays as
    // [a, b], strings quoted inside containers and bare at the top, objects by their description.
    std::string description() const;

    // Deep equality; objects and opaque payloads compare by identity.
    bool operator==(const Any& other) const;

private:
    void setUnsigned(unsigned long long value) {
        if (value <= static_cast<unsigned long long>(INT64_MAX))
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = static_cast<std::uint64_t>(value);
    }
    void describe(std::string& out, bool top) const;

    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Dict, Ref<Object>,
                 std::shared_ptr<const std::any>>
        value_;
};

template <class T> std::optional<T> Any::as() const {
    if constexpr (std::is_same_v<T, bool>) {
        return asBool();
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            auto v = asInt();
            if (!v || *v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                *v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return std::nullopt;
            return static_cast<T>(*v);
        } else {
            auto v = asUInt();
            if (!v || *v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(*v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        auto v = asDouble();
        if (!v) return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return asString();
    } else if constexpr (std::is_same_v<T, Array>) {
        if (auto* a = asArray()) return *a;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Dict>) {
        if (auto* d = asDict()) return *d;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Ref<Object>>) {
        if (auto o = asObject()) return o;
        return std::nullopt;
    } else if constexpr (detail::IsObjectRef<T>::value) {
        if (auto o = std::dynamic_pointer_cast<typename T::element_type>(asObject())) return o;
        return std::nullopt;
    } else {
        if (auto* payload = asOpaque()) {
            if (auto* v = std::any_cast<T>(payload)) return *v;
        }
        return std::nullopt;
    }
}

}  // namespace plat
