#pragma once
// Strict typed reading of a JSON object's members, the way a keyed decoder with default settings
// reads them:
//   decode<T>(key)          missing, null or wrong type -> DecodeError
//   decodeIfPresent<T>(key) missing or null -> nullopt; wrong type -> DecodeError
// Unknown keys are ignored. Supported T:
//   std::uint64_t  Int/UInt >= 0; negative, fractional, Bool and string values are refused
//   std::int64_t, int  Int/UInt in range; fractions, Bool and strings refused
//   double         any number; Bool and strings refused
//   bool           Bool only (1 and "true" are refused)
//   std::string    String only (numbers are refused)
//   std::vector<std::string>, std::map<std::string, std::string>  all elements strings
//   Any, Dict, Array  the member itself (Dict/Array must be of that kind)
//
// Whole numbers written with a fraction ("3.0", "1000.0"): by default they are refused for integer
// types (3.0 is not an int). With `JsonDecoderOptions::wholeFractionsAsIntegers` set, a finite
// Double with no fractional part that fits the type decodes as that integer ("1000.0" -> 1000)
// while 10.5 is still refused — the payment description decoder turns this on. `integerValue()`
// offers the same rule for single values.
//
// The decoder keeps a reference to the object it reads: the object must outlive it. It has no
// state of its own beyond that; use it on one thread at a time.

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

struct PLAT_EXPORT DecodeError : std::runtime_error {
    DecodeError(std::string key, std::string reason);
    std::string key;  // the member that failed ("" when the decoded value is not an object)
    std::string reason;  // "missing", "null", "type mismatch: expected …", …
};

struct PLAT_EXPORT JsonDecoderOptions {
    bool wholeFractionsAsIntegers = false;
};

// The integer a value stands for under the decoder's rules: Int/UInt in range; with
// `wholeFractionsAsIntegers`, also a finite whole Double in range. Never from Bool or String.
PLAT_EXPORT std::optional<std::int64_t> integerValue(const Any& value, JsonDecoderOptions options = {});
PLAT_EXPORT std::optional<std::uint64_t> unsignedValue(const Any& value, JsonDecoderOptions options = {});

class PLAT_EXPORT JsonDecoder {
public:
    // `object` should be a Dict; for any other value both decode and decodeIfPresent throw
    // DecodeError{"", "not an object"}.
    explicit JsonDecoder(const Any& object, JsonDecoderOptions options = {});

    template <class T> T decode(std::string_view key) const {
        auto value = decodeIfPresent<T>(key);
        if (!value) throw DecodeError(std::string(key), member(key) ? "null" : "missing");
        return std::move(*value);
    }

    template <class T> std::optional<T> decodeIfPresent(std::string_view key) const {
        const Any* value = member(key);
        return value ? decodeValue<T>(*value, key) : std::nullopt;
    }

    // decodeIfPresent for a member value the caller already holds (read while walking the object's
    // members once instead of looking each key up): null -> nullopt; wrong type -> DecodeError.
    template <class T> std::optional<T> decodeValue(const Any& value, std::string_view key) const {
        if (value.isNull()) return std::nullopt;
        return convert(value, key, static_cast<T*>(nullptr));
    }

    // True when the member is present and not null.
    bool contains(std::string_view key) const;

private:
    const Any* member(std::string_view key) const;  // throws when the object is not a Dict

    std::uint64_t convert(const Any&, std::string_view key, std::uint64_t*) const;
    std::int64_t convert(const Any&, std::string_view key, std::int64_t*) const;
    int convert(const Any&, std::string_view key, int*) const;
    double convert(const Any&, std::string_view key, double*) const;
    bool convert(const Any&, std::string_view key, bool*) const;
    std::string convert(const Any&, std::string_view key, std::string*) const;
    std::vector<std::string> convert(const Any&, std::string_view key, std::vector<std::string>*) const;
    std::map<std::string, std::string> convert(const Any&, std::string_view key,
                                               std::map<std::string, std::string>*) const;
    Any convert(const Any&, std::string_view key, Any*) const;
    Dict convert(const Any&, std::string_view key, Dict*) const;
    Array convert(const Any&, std::string_view key, Array*) const;

    const Any& object_;
    JsonDecoderOptions options_;
};

}  // namespace plat
