#pragma once
// Recognises the test cards of the test-card file in test mode: the brands of the first test card
// whose number equals the given number exactly (first test brand of the file first), filtered by
// the DNA brand list. The result is empty for a number that is no test card (or when there is no
// test-card file). A second variant filters a list of brand names the caller already holds.
//
// Filter: a single name is given as is, whatever the DNA list holds; otherwise every name becomes
// its catalogue entry (each unlisted name is reported and becomes DEFAULT) and an entry is kept when
// the DNA list is empty or holds the entry's brand name; nothing kept gives the first name's entry;
// an empty list of names gives an empty result. The names' order is kept; nothing is sorted.
// Thread-safety: no state of its own; reads the shared TestCardsFileManager; any thread.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"

namespace vemo {

class TestCardsFileBrandDetector : public plat::Object, public BrandDetectorProtocol {
public:
    TestCardsFileBrandDetector() = default;

    std::string className() const override { return "TestCardsFileBrandDetector"; }

    using BrandDetectorProtocol::detect;
    using BrandDetectorProtocol::detectInto;
    BrandList detect(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList) const override;
    // `cardNumber` plays no part; filters `brandNames` by the DNA list.
    virtual std::vector<BrandEntry> detect(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList,
                                           const std::vector<std::string>& brandNames) const;

private:
    BrandList filterDetectedBrandValueByDNABrands(const std::vector<std::string>& detectedBrandList,
                                                  const std::vector<std::string>& dnaBrandList) const;
};

}  // namespace vemo
