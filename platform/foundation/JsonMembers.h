#pragma once
// Lenient typed readers for the members of a decoded JSON object (or of a property-list
// dictionary): a member that is missing, null, or of another kind than the one asked for counts as
// missing. Kinds are read as `Any` reads them (no conversion: "3" is not an integer, 1 is not a
// Boolean). Where a missing or mistyped member is an error worth naming, use JsonDecoder instead.
//
// Every reader takes the object either as a Dict or as any Any (a value that is not a Dict has no
// members). Pointers returned point into the object and live as long as it does.
// Pure functions: safe to call from any thread on values nobody is changing.

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/JsonDecoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The member itself when present and not null.
PLAT_EXPORT const Any* presentMember(const Dict& object, std::string_view key);
PLAT_EXPORT const Any* presentMember(const Any& object, std::string_view key);

PLAT_EXPORT std::optional<std::string> stringMember(const Dict& object, std::string_view key);
PLAT_EXPORT std::optional<std::string> stringMember(const Any& object, std::string_view key);

// Int, or UInt that fits in 64 signed bits; with `options.wholeFractionsAsIntegers` also a whole
// Double in range (see integerValue in JsonDecoder.h).
PLAT_EXPORT std::optional<std::int64_t> integerMember(const Dict& object, std::string_view key,
                                                      JsonDecoderOptions options = {});
PLAT_EXPORT std::optional<std::int64_t> integerMember(const Any& object, std::string_view key,
                                                      JsonDecoderOptions options = {});

PLAT_EXPORT std::optional<bool> boolMember(const Dict& object, std::string_view key);
PLAT_EXPORT std::optional<bool> boolMember(const Any& object, std::string_view key);

PLAT_EXPORT const Dict* objectMember(const Dict& object, std::string_view key);
PLAT_EXPORT const Dict* objectMember(const Any& object, std::string_view key);

PLAT_EXPORT const Array* arrayMember(const Dict& object, std::string_view key);
PLAT_EXPORT const Array* arrayMember(const Any& object, std::string_view key);

}  // namespace plat
