#pragma once
// Receiver of the card-number field's brand (the card-form generator). Told the brand once the
// number is accepted (also a brand the merchant does not accept) and after a co-brand choice, and
// told nothing (nullopt) when the brand is withdrawn: any edit of the number, or an invalid number
// at the end of editing. Asked, while the number is typed, for the card-number rules of the brand
// the digits so far are detected as (the same rules it answers a report of that brand with), so
// the number's length limits follow its brand before the number is complete; nullopt when it
// cannot tell. Held weakly by the field. Called on the main thread, synchronously.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"
#include "sdk/Model/BrandEntry.h"

#include <optional>
#include <vector>

namespace vemo {

class BrandIdentificationDelegate {
public:
    virtual ~BrandIdentificationDelegate() = default;
    virtual void didBrandIdentificationSuccess(const std::optional<BrandEntry>& brand) = 0;
    virtual std::optional<std::vector<plat::Ref<BaseRule>>> cardNumberRules(const BrandEntry&) const {
        return std::nullopt;
    }
};

}  // namespace vemo
