#include "sdk/Engine/PaymentForm/Rule/VemoLengthRule.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Utf.h"

#include <string>

namespace vemo {

VemoLengthRule::VemoLengthRule(std::int64_t length, std::string_view messageTemplate)
    : defaultLength(length), message_(plat::format(messageTemplate, {plat::FmtArg(length)})) {}

std::int64_t VemoLengthRule::countOf(std::string_view value) const {
    if (!removeWhitespaces) return static_cast<std::int64_t>(plat::graphemeCount(value));
    std::string withoutSpaces;
    withoutSpaces.reserve(value.size());
    for (char c : value) {
        if (c != ' ') withoutSpaces.push_back(c);
    }
    return static_cast<std::int64_t>(plat::graphemeCount(withoutSpaces));
}

void VemoLengthRule::copyInto(VemoLengthRule& other) const {
    other.defaultLength = defaultLength;
    other.removeWhitespaces = removeWhitespaces;
    other.message_ = message_;
}

}  // namespace vemo
