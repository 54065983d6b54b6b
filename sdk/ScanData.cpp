/*
 * Filters a recognizer's raw result field by field into usable pieces, then joins month and year
 * into an expiry on request. Each field has its own helper that returns either a normalized text
 * or nothing, so one unreadable field never discards the others.
 */
#include "sdk/ScanData.h"

#include "platform/camera/CardsRecognizer.h"
#include "platform/foundation/CharClass.h"

#include <algorithm>

namespace vemo {

namespace {

// The empty test is needed because all_of is true for an empty range.
bool allAsciiDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return plat::isAsciiDigit(c); });
}

std::optional<std::string> usableNumber(const std::optional<std::string>& raw) {
    if (!raw) return std::nullopt;
    std::string digits;
    for (char c : *raw)
        if (c != ' ') digits.push_back(c);
    // "4970 1000" becomes "49701000"; "4970-1000" is dropped, and so is a text of spaces only,
    // which leaves nothing.
    if (!allAsciiDigits(digits)) return std::nullopt;
    return digits;
}

std::optional<std::string> usableName(const std::optional<std::string>& raw) {
    if (!raw || raw->empty()) return std::nullopt;
    return raw;
}

std::optional<std::string> usableMonth(const std::optional<std::string>& raw) {
    // Length and digits are checked before stoi, which therefore cannot throw on this input.
    if (!raw || raw->size() > 2 || !allAsciiDigits(*raw)) return std::nullopt;
    const int month = std::stoi(*raw);
    // "00" and "13" get this far and are dropped here.
    if (month < 1 || month > 12) return std::nullopt;
    return month < 10 ? "0" + std::to_string(month) : std::to_string(month);
}

std::optional<std::string> usableYear(const std::optional<std::string>& raw) {
    if (!raw || (raw->size() != 2 && raw->size() != 4) || !allAsciiDigits(*raw)) return std::nullopt;
    return raw;
}

}  // namespace

plat::Ref<ScanData> ScanData::from(const plat::camera::CardsRecognizerResult& result) {
    auto data = std::make_shared<ScanData>();
    data->recognizedNumber = usableNumber(result.recognizedNumber);
    data->recognizedHolderName = usableName(result.recognizedHolderName);
    data->recognizedExpireDateYear = usableYear(result.recognizedExpireDateYear);
    data->recognizedExpireDateMonth = usableMonth(result.recognizedExpireDateMonth);
    return data;
}

std::optional<std::string> ScanData::expiryDateValue() const {
    if (!recognizedExpireDateMonth || !recognizedExpireDateYear) return std::nullopt;
    const std::string& year = *recognizedExpireDateYear;
    // Month "05" with year "27" or "2027" gives "05/2027".
    return *recognizedExpireDateMonth + "/" + (year.size() == 2 ? "20" + year : year);
}

}  // namespace vemo
