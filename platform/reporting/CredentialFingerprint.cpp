/*
 * Reduces a credential to its byte length and the start of its SHA-256 digest, spelled in letters.
 */
#include "platform/reporting/CredentialFingerprint.h"

#include <openssl/sha.h>

namespace plat {

namespace {
constexpr size_t kLetters = 12;
}

std::string credentialFingerprint(std::string_view secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    std::string letters;
    for (size_t i = 0; i < kLetters; ++i) {
        // The high half of each byte comes first, as in hex: 0xba gives 11 and 10, hence "lk".
        const unsigned nibble = i % 2 == 0 ? digest[i / 2] >> 4 : digest[i / 2] & 0xF;
        letters.push_back(static_cast<char>('a' + nibble));
    }
    return "length=" + std::to_string(secret.size()) + ";sha256=" + letters;
}

}  // namespace plat
