#pragma once
// JSON reading and writing over `Any` (RapidJSON reads, nlohmann-json writes).
//
// Reading (`parseJson`): UTF-8 only (a byte-order mark is skipped; any ill-formed UTF-8 fails). By
// default the top level must be an object or an array; `JsonRead::AllowFragments` also accepts a
// bare scalar. Empty input and syntax errors fail. Numbers: an integer literal without fraction or
// exponent becomes Int (or UInt above INT64_MAX; beyond UINT64_MAX it becomes Double); everything
// else becomes Double, so "1000.0" stays the double 1000.0 and the decoder decides whether it may
// count as an integer (see JsonDecoder). true/false stay Bool. Duplicate keys: the last one wins.
// A NUL byte ends the text: after a complete value what follows is not read; anywhere else it fails.
// Nesting deeper than `kJsonMaxDepth` fails (keeps hostile input from exhausting the stack).
//
// Writing (`writeJson`): compact by default, `JsonWrite::Pretty` indents by two spaces. Keys come
// out in the Dict's (sorted) order. "/" is always written as "\/"; `JsonWrite::HtmlSafe` also writes
// <, >, &, U+2028 and U+2029 as \u escapes so the text can sit inside an HTML <script>. Non-ASCII
// text is written as UTF-8. The writer fails (nullopt) for a non-finite number, a string that is
// not valid UTF-8, an object reference or an opaque payload anywhere in the value. A top-level
// scalar is written as is (callers that need an object or array check `isValidJsonObject`).
//
// All functions are pure and safe to call from any thread.

#include "platform/foundation/Any.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr int kJsonMaxDepth = 512;

enum class JsonRead : unsigned { None = 0, AllowFragments = 1 };
enum class JsonWrite : unsigned { None = 0, Pretty = 1, HtmlSafe = 2 };

constexpr JsonRead operator|(JsonRead a, JsonRead b) {
    return static_cast<JsonRead>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr JsonWrite operator|(JsonWrite a, JsonWrite b) {
    return static_cast<JsonWrite>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(JsonRead set, JsonRead flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}
constexpr bool has(JsonWrite set, JsonWrite flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

PLAT_EXPORT std::optional<Any> parseJson(const Bytes& bytes, JsonRead options = JsonRead::None);
PLAT_EXPORT std::optional<Any> parseJson(std::string_view text, JsonRead options = JsonRead::None);

PLAT_EXPORT std::optional<Bytes> writeJson(const Any& value, JsonWrite options = JsonWrite::None);
// The same text as a std::string.
PLAT_EXPORT std::optional<std::string> writeJsonString(const Any& value, JsonWrite options = JsonWrite::None);

// True when the value can be written as a JSON document: a top-level Array or Dict holding only
// strings, finite numbers, Bools, nulls, Arrays and Dicts. (String contents are not checked for
// UTF-8 here; the writer still reports that failure.)
PLAT_EXPORT bool isValidJsonObject(const Any& value);

}  // namespace plat
