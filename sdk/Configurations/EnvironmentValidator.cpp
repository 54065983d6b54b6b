#include "sdk/Configurations/EnvironmentValidator.h"

#include "platform/foundation/Utf.h"
#include "sdk/Engine/PaymentForm/Rule/VemoRegexRule.h"

#include <string>

namespace vemo {

namespace {
constexpr size_t kMinimumKeyLength = 24;
// Bytes. Far above any key the server hands out; a longer text is refused before it is read.
constexpr size_t kMaximumKeyBytes = 512;
constexpr const char* kTestKeyPattern = "^\\d{8}:testpublickey_.+";
constexpr const char* kProductionKeyPattern = "^\\d{8}:publickey_.+";
}  // namespace

namespace {
// Characters as the user sees them (grapheme clusters).
bool hasValidLength(std::string_view key) {
    return !key.empty() && key.size() <= kMaximumKeyBytes && plat::graphemeCount(key) >= kMinimumKeyLength;
}
}  // namespace

bool EnvironmentValidator::isValidKey(std::string_view key) {
    if (!hasValidLength(key)) return false;
    const std::string value(key);
    if (VemoRegexRule(kTestKeyPattern).validate(value)) return true;
    return VemoRegexRule(kProductionKeyPattern).validate(value);
}

bool EnvironmentValidator::isTestKey(std::string_view key) {
    return hasValidLength(key) && VemoRegexRule(kTestKeyPattern).validate(std::string(key));
}

}  // namespace vemo
