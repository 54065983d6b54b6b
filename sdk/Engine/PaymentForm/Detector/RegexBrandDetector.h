#pragma once
// A detector that needs no file: ten prefix patterns tested in a fixed order, each giving one brand
// (VISA_ELECTRON before VISA, BANCONTACT before MAESTRO). Always answers exactly one entry,
// kDefaultBrand when no pattern matches; ignores the DNA brand list. Not handed out by the factory.
// Thread-safety: immutable; any thread, also concurrently.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"

#include <string>

namespace vemo {

class RegexBrandDetector : public plat::Object, public BrandDetectorProtocol {
public:
    RegexBrandDetector() = default;

    std::string className() const override { return "RegexBrandDetector"; }

    using BrandDetectorProtocol::detect;
    using BrandDetectorProtocol::detectInto;
    BrandList detect(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList) const override;

private:
    const std::string kVisaElectronBrand = "^(4913|4917|4026|417500|4508|4844).*";
    const std::string kVisaBrand = "^4.*";
    const std::string kAmexBrand = "^3[47].*";
    const std::string kBancontactBrand = "^6703.*";
    const std::string kMaestroBrand = "^(5000|5018|502|503|506|56|58|6304|639|6220|67).*";
    const std::string kDinersBrand = "^(30[6-9]|36|38).*";
    const std::string kDinersBlancheBrand = "^30[0-5].*";
    const std::string kDiscoverBrand =
        "^(6011|622(12[6-9]|1[3-9][0-9]|[2-8][0-9]{2}|9[0-1][0-9]|92[0-5]|64[4-9])|65).*";
    const std::string kMastercardBrand = "^(51|52|53|54|55|59|22|23|24|25|26|27).*";
    const std::string kJcbBrand = "^35.*";
};

}  // namespace vemo
