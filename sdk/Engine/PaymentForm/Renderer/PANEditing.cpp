/*
 * Works out what a keystroke or paste does to the number's text, its limit and its caret, without
 * touching a text field. The filters scan bytes, which is sound in UTF-8: the bytes of a
 * multi-byte character are all 0x80 or above, so none is mistaken for a space or a digit.
 */
#include "sdk/Engine/PaymentForm/Renderer/PANEditing.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Utf.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"

#include <algorithm>

namespace vemo {

namespace {

// For such text a byte offset and a UTF-16 offset are the same number, which `replacedText` and
// `separatorDeletion` count on. Empty text passes.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool asciiHasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The pointer is borrowed from the list's shared reference, so it must not outlive the rule's
// owners. Null entries are skipped.
template <class T> T* firstExactly(const std::vector<plat::Ref<BaseRule>>& rules) {
    for (const auto& rule : rules)
        if (rule && plat::isExactly<T>(*rule)) return static_cast<T*>(rule.get());
    return nullptr;
}

}  // namespace

bool PANEditing::hasLetter(std::string_view replacement) {
    // Typed digits are ASCII: answer those without the Unicode tables.
    if (isAscii(replacement)) return asciiHasLetter(replacement);
    return plat::hasLetterOrMark(replacement);
}

std::optional<std::string> PANEditing::replacedText(std::string_view current, size_t location, size_t length,
                                                    std::string_view replacement) {
    // `length` is compared with what is left after `location`, because the sum of the two could
    // wrap around. The test before it keeps that subtraction from going below zero.
    if (isAscii(current) && location <= current.size() && length <= current.size() - location) {
        std::string out;
        out.reserve(current.size() - length + replacement.size());
        out.append(current.substr(0, location)).append(replacement).append(current.substr(location + length));
        return out;
    }
    return plat::replaceUtf16Range(current, location, length, replacement);
}

bool PANEditing::exceedsMaximum(const VemoMaxLengthRule* maxLengthRule, std::string_view replacement,
                                std::string_view newText) {
    if (!maxLengthRule || replacement.empty()) return false;
    return !maxLengthRule->validate(maskInput(newText));
}

std::string PANEditing::cardDigits(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string PANEditing::maskInput(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (plat::isAsciiDigit(c)) out.push_back(c);
    return out;
}

size_t PANEditing::caretAfterInsertion(size_t location, const std::vector<int>& whitespacePosition) {
    // With 5 among the positions, a character inserted at 3 puts the caret at 5, and one inserted
    // at 4 puts it at 5 as well (4 + 1). The wide signed type lets the sum be compared with an
    // int.
    const auto afterSeparator = static_cast<long long>(location) + 2;
    for (int position : whitespacePosition)
        if (position == afterSeparator) return location + 2;
    return location + 1;
}

std::optional<std::pair<size_t, size_t>> PANEditing::separatorDeletion(std::string_view current, size_t location,
                                                                       size_t length) {
    // The number's text is ASCII (digits and spaces): UTF-16 units are bytes.
    if (!isAscii(current) || length == 0 || location == 0 || location > current.size() ||
        length > current.size() - location)
        return std::nullopt;
    const std::string_view deleted = current.substr(location, length);
    if (!std::all_of(deleted.begin(), deleted.end(), [](char c) { return c == ' '; })) return std::nullopt;
    if (!plat::isAsciiDigit(current[location - 1])) return std::nullopt;
    // In "4111 1", deleting the space (location 4, length 1) gives (3, 2): the group's last digit
    // and the space.
    return std::make_pair(location - 1, length + 1);
}

size_t PANEditing::caretAfterDigits(std::string_view formatted, size_t digits) {
    size_t seen = 0;
    for (size_t i = 0; i < formatted.size(); ++i) {
        // Tested before the character is counted, so the caret stays in front of a separator:
        // "4111 1" with 4 digits gives 4, not 5. Asking for more digits than there are gives the
        // end of the text.
        if (seen == digits) return i;
        if (plat::isAsciiDigit(formatted[i])) ++seen;
    }
    return formatted.size();
}

VemoMaxLengthRule* PANEditing::maxLengthRule(const std::vector<plat::Ref<BaseRule>>& rules) {
    return firstExactly<VemoMaxLengthRule>(rules);
}

VemoMinLengthRule* PANEditing::minLengthRule(const std::vector<plat::Ref<BaseRule>>& rules) {
    return firstExactly<VemoMinLengthRule>(rules);
}

}  // namespace vemo
