#include "platform/reporting/CredentialFingerprint.h"

#include <openssl/sha.h>

namespace plat {

namespace {
constexpr size_t kHexDigits = 12;
}

std::string credentialFingerprint(std::string_view secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < kHexDigits / 2; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return "length=" + std::to_string(secret.size()) + ";sha256=" + hex;
}

}  // namespace plat
