/*
 * Builds the payment to send by copying the form's data and erasing the entries that belong to no
 * shown field.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentDataCleaner.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"

#include <algorithm>

namespace vemo {

plat::Ref<Payment> PaymentDataCleaner::clean(const plat::Ref<Payment>& formData,
                                             const std::vector<std::string>& fieldNamesOnScreen) {
    if (!formData) return nullptr;
    // The result is the form's own object here, so changing it would change the form.
    if (formData->paymentInfoDict.count(std::string(kPaymentMethodToken)) != 0) return formData;
    auto copy = formData->copy();
    for (auto it = copy->paymentInfoDict.begin(); it != copy->paymentInfoDict.end();) {
        const std::string& key = it->first;
        const bool kept =
            key == DNAParserConstant::kFieldPanKey || key == DNAParserConstant::kBrand ||
            std::find(fieldNamesOnScreen.begin(), fieldNamesOnScreen.end(), key) != fieldNamesOnScreen.end();
        // erase invalidates the iterator it is given and returns the next one, so the loop header
        // has no increment.
        it = kept ? std::next(it) : copy->paymentInfoDict.erase(it);
    }
    return copy;
}

}  // namespace vemo
