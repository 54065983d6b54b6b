/*
 * Turns a card number into one catalogue brand by walking a table of patterns and stopping at the
 * first hit.
 */
#include "sdk/Engine/PaymentForm/Detector/RegexBrandDetector.h"

#include "platform/foundation/Regex.h"
#include "sdk/Model/Brand.h"

#include <utility>

namespace vemo {

BrandList RegexBrandDetector::detect(std::string_view cardNumber, const std::vector<std::string>&) const {
    if (cardNumber.empty()) return {&Brand::kDefaultBrand};
    // Overlaps are settled by position: 4917… also matches the Visa pattern ^4, and 6703… also
    // matches the 67 of Maestro, so each narrower pattern has to stand before its wider one.
    const std::pair<const std::string*, const BrandEntry*> tests[] = {
        {&kVisaElectronBrand, &Brand::kVisaElectronBrand},
        {&kVisaBrand, &Brand::kVisaBrand},
        {&kAmexBrand, &Brand::kAmexBrand},
        {&kBancontactBrand, &Brand::kBancontactBrand},
        {&kMaestroBrand, &Brand::kMaestroBrand},
        {&kDinersBrand, &Brand::kDinersBrand},
        {&kDinersBlancheBrand, &Brand::kDinersBlancheBrand},
        {&kDiscoverBrand, &Brand::kDiscoverBrand},
        {&kMastercardBrand, &Brand::kMastercardBrand},
        {&kJcbBrand, &Brand::kJcbBrand},
    };
    for (const auto& [pattern, brand] : tests) {
        auto regex = plat::Regex::compile(*pattern);
        // A pattern that does not compile ends the whole search; later patterns are not tried.
        if (!regex) return {&Brand::kDefaultBrand};
        if (regex->find(cardNumber)) return {brand};
    }
    return {&Brand::kDefaultBrand};
}

}  // namespace vemo
