/*
 * Supplies the counting and copying that the minimum and maximum length rules share.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoLengthRule.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Utf.h"

#include <string>

namespace vemo {

VemoLengthRule::VemoLengthRule(std::int64_t length, std::string_view messageTemplate)
    : MessageRule(plat::format(messageTemplate, {plat::FmtArg(length)})), defaultLength(length) {}

std::int64_t VemoLengthRule::countOf(std::string_view value) const {
    // For "4111 1111" this gives 9 with the flag off; with it on, the loop below leaves 8.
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
    // The text is already formatted, so it is set directly and not passed through the template
    // again.
    other.setMessage(getErrorMessage());
}

}  // namespace vemo
