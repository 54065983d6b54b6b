// Card-number masking of error events (see ErrorTracker.h).
#include "sdk/Util/ErrorTracker.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Regex.h"

#include <optional>
#include <utility>
#include <vector>

namespace vemo {

namespace {

constexpr std::string_view kCardNumberPattern = "\\b([0-9]{4})[0-9]{4,11}([0-9]{4})\\b";
constexpr std::string_view kMaskTemplate = "$1<MASKED_SENSITIVE_DATA>$2";
constexpr std::string_view kMaskText = "<MASKED_SENSITIVE_DATA>";
constexpr size_t kMinCardDigits = 12;
constexpr size_t kMaxCardDigits = 19;

const std::optional<plat::Regex>& cardNumberRegex() {
    static const std::optional<plat::Regex> regex = plat::Regex::compile(kCardNumberPattern);
    return regex;
}

const std::optional<plat::Regex>& wordCharacterRegex() {
    static const std::optional<plat::Regex> regex = plat::Regex::compile("\\w");
    return regex;
}

// Whether the character that ends just before byte `pos` is a word character (as "\b" sees it).
bool wordCharacterBefore(std::string_view text, size_t pos) {
    if (pos == 0) return false;
    size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const std::string_view character = text.substr(start, pos - start);
    if (character.size() == 1) {
        const char c = character[0];
        return plat::isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }
    const auto& regex = wordCharacterRegex();
    return regex && regex->fullMatch(character);
}

// Whether the character that starts at byte `pos` is a word character.
bool wordCharacterAt(std::string_view text, size_t pos) {
    if (pos >= text.size()) return false;
    size_t end = pos + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return wordCharacterBefore(text, end);
}

size_t digitRunEnd(std::string_view text, size_t pos) {
    while (pos < text.size() && plat::isAsciiDigit(text[pos])) ++pos;
    return pos;
}

// Card numbers written in groups ("4970 1000 0000 0003", "4970-1000-0000-0003"): a chain of at
// least two digit groups joined by single spaces or dashes, standing as one word, with 12 to 19
// digits in all, keeps its first and last four digits around the mask text.
std::string maskGroupedCardNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!plat::isAsciiDigit(text[i])) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        // Collect the chain's groups as [begin, end) byte ranges.
        std::vector<std::pair<size_t, size_t>> groups;
        size_t end = digitRunEnd(text, i);
        groups.emplace_back(i, end);
        while (end + 1 < text.size() && (text[end] == ' ' || text[end] == '-') && plat::isAsciiDigit(text[end + 1])) {
            const size_t next = digitRunEnd(text, end + 1);
            groups.emplace_back(end + 1, next);
            end = next;
        }
        if (wordCharacterBefore(text, i)) {
            // Glued to a word: the whole chain belongs to it and stays as written.
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // The chain must end at a word boundary; drop trailing groups glued to a word character.
        while (groups.size() > 1 && wordCharacterAt(text, groups.back().second)) groups.pop_back();
        const size_t chainEnd = groups.back().second;
        std::string digits;
        for (const auto& [b, e] : groups) digits.append(text.substr(b, e - b));
        if (groups.size() >= 2 && !wordCharacterAt(text, chainEnd) && digits.size() >= kMinCardDigits &&
            digits.size() <= kMaxCardDigits) {
            out.append(digits.substr(0, 4));
            out.append(kMaskText);
            out.append(digits.substr(digits.size() - 4));
        } else {
            out.append(text.substr(i, chainEnd - i));
        }
        i = chainEnd;
    }
    return out;
}

}  // namespace

std::string ErrorTracker::checkAndMaskMessage(const std::string& message) {
    if (message.empty()) return message;
    const auto& regex = cardNumberRegex();
    const std::string runsMasked = regex ? regex->replaceAll(message, kMaskTemplate) : message;
    return maskGroupedCardNumbers(runsMasked);
}

ErrorTracker::Extras ErrorTracker::checkAndMaskMessageInDictionary(const Extras& extras) {
    Extras masked;
    for (const auto& [key, value] : extras) masked.emplace(key, checkAndMaskMessage(value));
    return masked;
}

}  // namespace vemo
