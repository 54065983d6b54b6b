#include "platform/reporting/CredentialFingerprint.h"

#include "platform/foundation/Format.h"

#include <openssl/sha.h>

namespace plat {

namespace {
constexpr size_t kHexDigits = 12;
}

std::string credentialFingerprint(std::string_view secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    return "length=" + std::to_string(secret.size()) + ";sha256=" + hexLower(std::span(digest, kHexDigits / 2));
}

}  // namespace plat
