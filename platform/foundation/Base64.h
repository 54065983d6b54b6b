#pragma once
// Base64 with the standard alphabet (A–Z a–z 0–9 + /) and "=" padding.
// Thread-safety: every function may be called from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"

namespace plat {

enum class IgnoreUnknown { No, Yes };

// Decodes `text`. With IgnoreUnknown::Yes (the default) every character outside the alphabet and
// "=" is skipped (white space, line breaks, "-", "_", non-ASCII bytes…); with No such a character
// fails the decode. What remains must then be a multiple of 4 characters long, with "=" only as one
// or two trailing pads; otherwise nullopt (a pad in the middle, three pads, a missing pad).
// An empty (or all-skipped) text decodes to empty bytes.
PLAT_EXPORT std::optional<Bytes> base64Decode(std::string_view text, IgnoreUnknown ignore = IgnoreUnknown::Yes);

// Encodes with "=" padding and no line breaks.
PLAT_EXPORT std::string base64Encode(const Bytes& bytes);
PLAT_EXPORT std::string base64Encode(std::string_view bytes);

}  // namespace plat
