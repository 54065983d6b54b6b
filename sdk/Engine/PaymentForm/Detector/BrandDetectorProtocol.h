#pragma once
// A brand detector: to which card brands a card number belongs, given the brands the payment
// accepts (the DNA brand list: the brandName of every card definition, "DEFAULT" included; an empty
// list puts no restriction; names compare exactly, case included). The result holds catalogue
// entries, the preferred brand first; several entries make a co-branded card and
// `Brand::kDefaultBrand` stands for the absence of an identified brand.
// Detection never throws and changes nothing in the detector. Detectors are held by reference
// (`plat::Ref`) by whoever asked for them and serve one caller at a time; see each detector for
// what its result may be (never empty for the BIN-range detector, empty for a number that is no
// test card for the test-card detector).

#include "sdk/Model/BrandEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace vemo {

// Separates the brand names that share one BIN range in the BIN-range file's "values" table.
inline constexpr std::string_view kCoBrandSeparator = "|";

class BrandDetectorProtocol {
public:
    virtual ~BrandDetectorProtocol() = default;

    // `cardNumber`: the digits as entered, display spaces removed by the caller; may be empty.
    virtual std::vector<BrandEntry> detect(std::string_view cardNumber,
                                           const std::vector<std::string>& dnaBrandList) const = 0;

    // The same result written into `out` (cleared first), reusing its storage: the keystroke path
    // keeps one vector and avoids allocating on every edit. The default calls `detect`.
    virtual void detectInto(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList,
                            std::vector<BrandEntry>& out) const {
        out = detect(cardNumber, dnaBrandList);
    }
};

}  // namespace vemo
