#pragma once
// A fingerprint of a credential (a bearer token, an identifier that pays) for error events: it lets
// two events be matched to the same credential, and a credential seen elsewhere be recognised,
// without the event holding anything that could be used in its place.
// Form: "length=<bytes>;sha256=<the first 48 bits of the SHA-256 of the bytes, 4 bits per letter,
// 'a' for 0 to 'p' for 15>", e.g. "length=3;sha256=lkhibglpipab" (hex ba7816bf8f01). Letters only:
// no rule that looks for digits (card-number masking) can ever change it. To match a credential by
// hand: `printf %s "$credential" | sha256sum | cut -c1-12 | tr 0-9a-f a-p`.
// Thread-safety: pure function, any thread.

#include <string>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

PLAT_EXPORT std::string credentialFingerprint(std::string_view secret);

}  // namespace plat
