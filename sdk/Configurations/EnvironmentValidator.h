#pragma once
// Format check of the merchant's public key: eight digits, ":", "testpublickey_" or "publickey_",
// then at least one more character (no line break), 24 characters at least and 512 bytes at most.
// Stateless; any thread.

#include <string_view>

namespace vemo {

class EnvironmentValidator {
public:
    static bool isValidKey(std::string_view key);
    // A valid key of the test form (eight digits, ":", "testpublickey_", ...).
    static bool isTestKey(std::string_view key);
};

}  // namespace vemo
