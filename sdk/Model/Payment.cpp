/*
 * Keeps the entered payment values as a text map that starts with the default brand.
 */
#include "sdk/Model/Payment.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/Brand.h"

namespace vemo {

Payment::Payment() { paymentInfoDict[DNAParserConstant::kBrand] = Brand::kDefaultBrand.brandName; }

void Payment::clearPaymentData() {
    for (auto it = paymentInfoDict.begin(); it != paymentInfoDict.end();) {
        if (it->first == DNAParserConstant::kFieldPanKey || it->first == DNAParserConstant::kBrand)
            ++it;
        else
            it = paymentInfoDict.erase(it);
    }
}

plat::Ref<Payment> Payment::copy() const {
    auto result = std::make_shared<Payment>();
    // Replaces the whole map, including the brand the constructor just stored.
    result->paymentInfoDict = paymentInfoDict;
    return result;
}

}  // namespace vemo
