#pragma once
// Shared body of the two length rules: a number of characters (extended grapheme clusters, as the
// user counts them) compared with `defaultLength`. With `removeWhitespaces` set, every U+0020 space
// (and only that character) is dropped before counting, so a card number shown in groups counts its
// digits only. The message template is formatted once with the length (printf-style, one integer
// argument, no locale); copies keep the flag and the formatted message exactly.
// Thread-safety: main queue only.

#include "sdk/Engine/PaymentForm/Rule/Core/MessageRule.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vemo {

class VemoLengthRule : public MessageRule {
public:
    std::int64_t defaultLength = 0;
    bool removeWhitespaces = false;

    void setRemoveWhitespaces(bool remove) { removeWhitespaces = remove; }

protected:
    VemoLengthRule(std::int64_t length, std::string_view messageTemplate);
    // The number of characters the rule compares, after the optional space removal.
    std::int64_t countOf(std::string_view value) const;
    // Copies the length, the flag and the already formatted message into another rule.
    void copyInto(VemoLengthRule& other) const;
};

}  // namespace vemo
