/*
 * Works out which month and year digits a key, a paste or a deletion leaves, without keeping any
 * state. The caller reads the shown text with `partsOf`, applies `typed`, `pasted` or `deleted`,
 * and turns the result back into text with `textOf`. `typed` passes each digit to the month or the
 * year helper, and `pasted` is `typed` on empty parts. Each step returns new parts or nothing, so
 * a refusal halfway leaves the caller's parts untouched. The current year with a month before now
 * is refused whichever of the two was set first.
 */
#include "sdk/Engine/PaymentForm/Renderer/ExpiryEditing.h"

#include <algorithm>

namespace vemo {

namespace {

using Parts = ExpiryEditing::Parts;
using Today = ExpiryEditing::Today;

// Empty text is not a number here, so a missing side of the "/" holds nothing.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and does not check for overflow; the callers pass at most four characters.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::string twoDigits(int month) { return (month < 10 ? "0" : "") + std::to_string(month); }

// The two sides of the first "/" (the whole text as month when there is none).
std::pair<std::string_view, std::string_view> sides(std::string_view text) {
    // Text after a second "/" is dropped: "05/2027/9" gives "05" and "2027". The views point into
    // `text` and are valid only as long as it is.
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return {text, {}};
    std::string_view year = text.substr(slash + 1);
    return {text.substr(0, slash), year.substr(0, year.find('/'))};
}

// Month `month` (1-12) with the year part `year`: a complete current year bars the months before now.
bool monthOffered(int month, const std::string& year, Today today) {
    // Refuses two-digit candidates that name no month, such as "00" and "13".
    if (month < 1 || month > 12) return false;
    // In June 2025, the year "2025" bars months 1 to 5 and still allows 6. An unfinished year such
    // as "20" bars nothing.
    return !(year.size() == 4 && number(year) == today.year && month < today.month);
}

// An offered year with the month part `month`: a complete month before now bars the current year.
bool yearOffered(const std::string& year, const std::string& month, Today today) {
    return !(month.size() == 2 && number(year) == today.year && number(month) < today.month);
}

std::optional<Parts> typeMonthDigit(Parts parts, char digit, Today today) {
    // No month begins with 2 to 9, so such a digit is complete at once as "02" to "09". After a
    // first digit the new one is appended: "1" then "2" gives "12".
    const std::string candidate = parts.month.empty() && digit >= '2' ? std::string("0") + digit : parts.month + digit;
    if (candidate.size() == 2) {
        if (!monthOffered(number(candidate), parts.year, today)) return std::nullopt;
    } else {
        // "0" or "1": some offered month must begin with it.
        bool begins = false;
        // A complete year can be there first, picked on the keyboard. With the current year set in
        // October, "0" is refused because months 01 to 09 have passed, while "1" still leads to
        // 10, 11 and 12.
        for (int month = 1; month <= 12; ++month)
            begins = begins || (twoDigits(month)[0] == digit && monthOffered(month, parts.year, today));
        if (!begins) return std::nullopt;
    }
    parts.month = candidate;
    return parts;
}

std::optional<Parts> typeYearDigit(Parts parts, char digit, const std::vector<std::string>& years, Today today) {
    if (parts.year.size() >= 4) return std::nullopt;
    const std::string candidate = parts.year + digit;
    bool beginsFour = false;  // the beginning of an offered year's four digits
    bool beginsTwo = false;  // the beginning of an offered year's last two digits
    std::optional<std::string> named;  // the offered year whose last two digits are the candidate
    for (const std::string& year : years) {
        // The length test also protects the comparison from index 2 below, which would throw on a
        // year shorter than two characters.
        if (year.size() != 4 || !yearOffered(year, parts.month, today)) continue;
        if (year.compare(0, candidate.size(), candidate) == 0) beginsFour = true;
        // Past two digits the candidate can only be the start of a full year.
        if (candidate.size() <= 2 && year.compare(2, candidate.size(), candidate) == 0) {
            beginsTwo = true;
            if (candidate.size() == 2) named = year;
        }
    }
    // The four-digit reading wins. With 2025 to 2045 offered, "20" begins a full year and stays
    // "20", whereas "30" begins none and becomes "2030". A lone "3" is kept because it begins the
    // "30" of 2030.
    if (named && !beginsFour)
        parts.year = *named;
    else if (beginsFour || beginsTwo)
        parts.year = candidate;
    else
        return std::nullopt;
    return parts;
}

}  // namespace

Parts ExpiryEditing::partsOf(std::string_view text, std::string_view mask) {
    const auto [month, year] = sides(text);
    const auto [maskMonth, maskYear] = sides(mask);
    Parts parts;
    // The length limits keep out digits that cannot be a part, so a three-digit month or a
    // five-digit year is read as empty.
    if (month != maskMonth && allDigits(month) && month.size() <= 2) parts.month = month;
    if (year != maskYear && allDigits(year) && year.size() <= 4) parts.year = year;
    return parts;
}

std::string ExpiryEditing::textOf(const Parts& parts, std::string_view mask) {
    const auto [maskMonth, maskYear] = sides(mask);
    return (parts.month.empty() ? std::string(maskMonth) : parts.month) + "/" +
           (parts.year.empty() ? std::string(maskYear) : parts.year);
}

std::optional<Parts> ExpiryEditing::typed(const Parts& start, std::string_view characters,
                                          const std::vector<std::string>& years, Today today) {
    Parts parts = start;
    // Each character is applied to the parts left by the one before. For "12/30": "1", then "12",
    // the "/" is skipped, "3" is kept as the year, and "0" turns it into "2030".
    for (char c : characters) {
        std::optional<Parts> next;
        if (c == '/') {
            // Completes a one-digit month ("1/" is January); otherwise changes nothing.
            if (parts.month.size() != 1) continue;
            // "0/" is refused, since no month is written with a single zero; "1/" is refused too
            // when January is barred by the year.
            next = parts.month == "1" && monthOffered(1, parts.year, today) ? std::optional(Parts{"01", parts.year})
                                                                            : std::nullopt;
        } else if (c >= '0' && c <= '9') {
            next = parts.month.size() < 2 ? typeMonthDigit(parts, c, today) : typeYearDigit(parts, c, years, today);
        }
        // Also reached with nothing assigned for a character that is neither a digit nor "/",
        // which refuses the whole input.
        if (!next) return std::nullopt;
        parts = *next;
    }
    return parts;
}

std::optional<Parts> ExpiryEditing::pasted(std::string_view text, const std::vector<std::string>& years, Today today) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // A paste of white space alone is refused; going on would return empty parts and so clear the
    // field.
    if (text.empty()) return std::nullopt;
    return typed(Parts{}, text, years, today);
}

Parts ExpiryEditing::deleted(const Parts& start, bool wholeText) {
    if (wholeText) return {};
    Parts parts = start;
    // The year is emptied before the month is touched: "12/2030" loses four year digits first,
    // then "12" becomes "1".
    if (!parts.year.empty())
        parts.year.pop_back();
    else if (!parts.month.empty())
        parts.month.pop_back();
    return parts;
}

}  // namespace vemo
