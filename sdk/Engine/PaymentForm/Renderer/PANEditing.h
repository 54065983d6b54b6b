#pragma once
// The card-number field's edit arithmetic, as pure functions its typing handler runs in order:
//  1. `hasLetter`: a replacement holding a letter or a mark (any script) is refused whole;
//  2. `replacedText`: the current text with the UTF-16 range replaced (the text-field convention);
//     absent when the range does not fit the text, and the edit is then refused;
//  3. `exceedsMaximum`: an insertion (non-empty replacement) whose new text holds more digits than
//     the maximum-length rule allows is refused. Only what the mask keeps counts: a pasted number
//     written with dashes, dots or slashes, or followed by a line break, keeps its digits as
//     typing them would. A deletion always passes, and no rule means no limit;
//  4. `cardDigits`: the new text without its spaces, what detection and the payment data see;
//  5. `maskInput`: what an insertion lays over the preferred brand's pattern with the input mask:
//     the new text's ASCII digits only (separators, other scripts' digits and symbols are dropped
//     first, so a dropped character never leaves a dangling separator behind);
//  6. `caretAfterInsertion`: the caret goes behind the typed character: location + 1, or
//     location + 2 when that is one of the pattern's whitespace positions (the character took the
//     place of a separator). It depends on the location only, never on the replacement's length.
// A deletion of separators alone with no selection (Backspace right behind a group's space) runs
// `separatorDeletion` first: it takes the digit before them with them, as a person erasing
// behind a group means, and the handler formats the rest again with the caret at
// `caretAfterDigits` (where that digit stood).
// Thread-safety: pure; any thread.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemo {

class VemoMaxLengthRule;
class VemoMinLengthRule;

struct PANEditing {
    PANEditing() = delete;

    static bool hasLetter(std::string_view replacement);
    static std::optional<std::string> replacedText(std::string_view current, size_t location, size_t length,
                                                   std::string_view replacement);
    static bool exceedsMaximum(const VemoMaxLengthRule* maxLengthRule, std::string_view replacement,
                               std::string_view newText);
    static std::string cardDigits(std::string_view text);
    static std::string maskInput(std::string_view text);
    static size_t caretAfterInsertion(size_t location, const std::vector<int>& whitespacePosition);
    // The range (location, length in UTF-16 units) a deletion of `current`'s range takes: when that
    // holds only spaces and a digit lies before it, the range from that digit over the spaces;
    // otherwise absent (the deletion stays as asked).
    static std::optional<std::pair<size_t, size_t>> separatorDeletion(std::string_view current, size_t location,
                                                                      size_t length);
    // The offset in `formatted` just behind its `digits`-th ASCII digit (0: its beginning).
    static size_t caretAfterDigits(std::string_view formatted, size_t digits);

    // The first rule of exactly that class (a subclass does not count), or null.
    static VemoMaxLengthRule* maxLengthRule(const std::vector<plat::Ref<BaseRule>>& rules);
    static VemoMinLengthRule* minLengthRule(const std::vector<plat::Ref<BaseRule>>& rules);
};

}  // namespace vemo
