#pragma once
// The result of one card scan, as the card-scan bridge hands it to the form: the card number, the
// holder's name and the expiry month and year, each absent when the recognizer did not read it or
// gave something unusable. `from` is the one place that decides what is usable:
//  - number: the recognized text without its spaces, kept only when what is left is ASCII digits
//    (the card-number field then applies its own rules);
//  - holder name: kept when not empty;
//  - month: one or two ASCII digits from 1 to 12, kept as two digits ("5" -> "05");
//  - year: two or four ASCII digits, kept as given.
// `expiryDateValue` is the expiry as the payment data holds it ("MM/YYYY"): a two-digit year gets
// the century "20", a four-digit year is used as it is; absent unless both month and year are.
// A plain value object, copied by the bridge before it changes thread; any thread.

#include "platform/foundation/Object.h"

#include <optional>
#include <string>

namespace plat::camera {
struct CardsRecognizerResult;
}

namespace vemo {

class ScanData : public plat::Object {
public:
    std::optional<std::string> recognizedNumber;
    std::optional<std::string> recognizedHolderName;
    std::optional<std::string> recognizedExpireDateMonth;
    std::optional<std::string> recognizedExpireDateYear;

    ScanData() = default;
    // The usable pieces of a recognizer's result (see above); `isCompleted` is not looked at.
    static plat::Ref<ScanData> from(const plat::camera::CardsRecognizerResult& result);

    std::string className() const override { return "ScanData"; }
    plat::Ref<plat::Object> clone() const override { return std::make_shared<ScanData>(*this); }

    // "MM/YYYY" when both month and year are present, else nothing.
    std::optional<std::string> expiryDateValue() const;
};

}  // namespace vemo
