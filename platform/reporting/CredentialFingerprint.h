#pragma once
// A fingerprint of a credential (a bearer token, an identifier that pays) for error events: it lets
// two events be matched to the same credential, and a credential seen elsewhere be recognised,
// without the event holding anything that could be used in its place.
// Form: "length=<bytes>;sha256=<first 12 lower-case hex digits of the SHA-256 of the bytes>".
// Thread-safety: pure function, any thread.

#include <string>
#include <string_view>

namespace plat {

std::string credentialFingerprint(std::string_view secret);

}  // namespace plat
