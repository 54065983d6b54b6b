#pragma once
// Receiver of the card-number field's brand (the card-form generator). Told the brand once the
// number is accepted (also a brand the merchant does not accept) and after a co-brand choice, and
// told nothing (nullopt) when the brand is withdrawn: any edit of the number, or an invalid number
// at the end of editing. Held weakly by the field. Called on the main thread, synchronously.

#include "sdk/Model/BrandEntry.h"

#include <optional>

namespace vemo {

class BrandIdentificationDelegate {
public:
    virtual ~BrandIdentificationDelegate() = default;
    virtual void didBrandIdentificationSuccess(const std::optional<BrandEntry>& brand) = 0;
};

}  // namespace vemo
