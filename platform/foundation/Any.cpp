/*
 * Reads, prints and compares the tagged value by asking its variant which alternative it holds. A
 * read of a kind that does not fit gives an empty optional or a null pointer instead of throwing.
 * Printing and comparing switch on the kind first, so the `std::get` that follows always names the
 * alternative held. Both recurse through arrays and dictionaries, down to the leaves.
 */
#include "platform/foundation/Any.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plat {

// The payload is const because copies of the value share this one allocation.
Any Any::opaque(std::any payload) {
    Any value;
    value.value_ = std::make_shared<const std::any>(std::move(payload));
    return value;
}

std::optional<bool> Any::asBool() const {
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> Any::asInt() const {
    if (auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    if (auto* u = std::get_if<std::uint64_t>(&value_)) {
        if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*u);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> Any::asUInt() const {
    if (auto* u = std::get_if<std::uint64_t>(&value_)) return *u;
    // A negative Int gives nothing rather than wrapping round: 5 reads as 5, -1 as empty.
    if (auto* i = std::get_if<std::int64_t>(&value_)) {
        if (*i >= 0) return static_cast<std::uint64_t>(*i);
    }
    return std::nullopt;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
std::optional<double> Any::asDouble() const {
    if (auto* d = std::get_if<double>(&value_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (auto* u = std::get_if<std::uint64_t>(&value_)) return static_cast<double>(*u);
    return std::nullopt;
}

std::optional<std::string> Any::asString() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    return std::nullopt;
}

// These pointers reach into this value's own storage, so assigning to the value or destroying it
// can leave them dangling.
const Array* Any::asArray() const { return std::get_if<Array>(&value_); }
Array* Any::asArray() { return std::get_if<Array>(&value_); }
const Dict* Any::asDict() const { return std::get_if<Dict>(&value_); }
Dict* Any::asDict() { return std::get_if<Dict>(&value_); }

// Null stands both for another kind and for an Object whose reference is null; `kind()` tells them
// apart.
Ref<Object> Any::asObject() const {
    if (auto* o = std::get_if<Ref<Object>>(&value_)) return *o;
    return nullptr;
}

const std::any* Any::asOpaque() const {
    if (auto* p = std::get_if<std::shared_ptr<const std::any>>(&value_)) return p->get();
    return nullptr;
}

const Any* Any::find(std::string_view key) const {
    auto* dict = asDict();
    if (!dict) return nullptr;
    // The map's default ordering compares only `std::string` keys, so the view is copied into one
    // for the lookup.
    auto it = dict->find(std::string(key));
    return it == dict->end() ? nullptr : &it->second;
}

namespace {
// Escapes the quote, the backslash, newline, carriage return and tab; other bytes pass unchanged,
// which keeps multi-byte UTF-8 intact.
void quote(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
}
}  // namespace

// Appends to `out`, so one string collects the whole tree. `top` is true only for the outermost
// value: a lone string prints as abc, the same string in an array as ["abc"].
void Any::describe(std::string& out, bool top) const {
    switch (kind()) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += std::get<bool>(value_) ? "true" : "false"; break;
    case Kind::Int: out += std::to_string(std::get<std::int64_t>(value_)); break;
    case Kind::UInt: out += std::to_string(std::get<std::uint64_t>(value_)); break;
    case Kind::Double: {
        char buffer[32];
        // Seventeen significant digits identify any finite double, but print 0.1 as
        // 0.10000000000000001. The loop below finds 0.1 at precision 1 instead. A NaN never equals
        // itself, so it fails every round and falls through to this text.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(value_));
        // Prefer the shortest text that reads back the same.
        for (int precision = 1; precision <= 17; ++precision) {
            char shorter[32];
            std::snprintf(shorter, sizeof shorter, "%.*g", precision, std::get<double>(value_));
            // Fewest digits wins, not the plainest form: 100.0 already reads back at precision 1,
            // as 1e+02. A whole double such as 2.0 prints as 2, just like the Int.
            if (std::strtod(shorter, nullptr) == std::get<double>(value_)) {
                out += shorter;
                return;
            }
        }
        out += buffer;
        break;
    }
    case Kind::String:
        if (top)
            out += std::get<std::string>(value_);
        else
            quote(out, std::get<std::string>(value_));
        break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (auto& item : std::get<Array>(value_)) {
            if (!first) out += ", ";
            first = false;
            item.describe(out, false);
        }
        out += ']';
        break;
    }
    case Kind::Dict: {
        out += '{';
        bool first = true;
        for (auto& [key, item] : std::get<Dict>(value_)) {
            if (!first) out += ", ";
            first = false;
            quote(out, key);
            out += ": ";
            item.describe(out, false);
        }
        out += '}';
        break;
    }
    case Kind::Object: {
        auto& object = std::get<Ref<Object>>(value_);
        out += object ? object->description() : "null";
        break;
    }
    case Kind::Opaque: {
        auto* payload = asOpaque();
        out += "<opaque ";
        // The type's name is whatever the C++ runtime reports, so it is fit for reading, not for
        // parsing or storing.
        out += payload && payload->has_value() ? payload->type().name() : "empty";
        out += '>';
        break;
    }
    }
}

std::string Any::description() const {
    std::string out;
    describe(out, true);
    return out;
}

bool Any::operator==(const Any& other) const {
    // Kinds must match: a UInt always exceeds INT64_MAX, so no Int equals a UInt.
    if (kind() != other.kind()) return false;
    switch (kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return std::get<bool>(value_) == std::get<bool>(other.value_);
    case Kind::Int: return std::get<std::int64_t>(value_) == std::get<std::int64_t>(other.value_);
    case Kind::UInt: return std::get<std::uint64_t>(value_) == std::get<std::uint64_t>(other.value_);
    // Plain floating-point equality: 0.0 equals -0.0, and a NaN makes any array or dictionary
    // holding it unequal, even to its own copy.
    case Kind::Double: return std::get<double>(value_) == std::get<double>(other.value_);
    case Kind::String: return std::get<std::string>(value_) == std::get<std::string>(other.value_);
    // The container's comparison comes back to this operator for each element, so kinds must match
    // at every depth: [1] differs from [1.0].
    case Kind::Array: return std::get<Array>(value_) == std::get<Array>(other.value_);
    case Kind::Dict: return std::get<Dict>(value_) == std::get<Dict>(other.value_);
    case Kind::Object: return std::get<Ref<Object>>(value_) == std::get<Ref<Object>>(other.value_);
    case Kind::Opaque:
        // Compares the pointers, not the contents: a copy equals its source, while two values made
        // separately from equal payloads differ.
        return std::get<std::shared_ptr<const std::any>>(value_) ==
               std::get<std::shared_ptr<const std::any>>(other.value_);
    }
    return false;
}

}  // namespace plat
