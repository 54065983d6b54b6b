#pragma once
// The reference JSON reader: nlohmann-json's parser feeding the same value builder as `parseJson`.
// `parseJson` reads with RapidJSON's faster reader and hands this one the rare texts that reader
// cannot judge (a number whose exponent alone runs past the double range, such as 0e400, whose
// value may still be finite); the JSON fuzz target checks that both readers agree on every input.
//
// Same rules as `parseJson` with `JsonRead::AllowFragments` (UTF-8 only, a byte-order mark skipped,
// a NUL byte ending the text, exact numbers, out-of-range numbers failing, the last duplicate key
// winning, nesting bounded by `kJsonMaxDepth`). Pure; safe from any thread.

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"

#include <optional>

namespace plat {

PLAT_EXPORT std::optional<Any> parseJsonReference(const char* begin, const char* end);

}  // namespace plat
