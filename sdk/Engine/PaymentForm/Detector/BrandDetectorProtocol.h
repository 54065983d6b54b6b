#pragma once
// A brand detector: to which card brands a card number belongs, given the brands the payment
// accepts (the DNA brand list: the brandName of every card definition, "DEFAULT" included; an empty
// list puts no restriction; names compare exactly, case included). The result holds catalogue
// entries, the preferred brand first; several entries make a co-branded card and
// `Brand::kDefaultBrand` stands for the absence of an identified brand.
// Results are BrandLists (catalogue entries by pointer, no copies). The keystroke path uses a
// BrandFilter made once from the DNA brand list; the plain list form gives the same results.
// Detection never throws and changes nothing in the detector. Detectors are held by reference
// (`plat::Ref`) by whoever asked for them and serve one caller at a time; see each detector for
// what its result may be (never empty for the BIN-range detector, empty for a number that is no
// test card for the test-card detector).

#include "sdk/Engine/PaymentForm/Detector/BrandFilter.h"
#include "sdk/Engine/PaymentForm/Detector/BrandList.h"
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
    virtual BrandList detect(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList) const = 0;

    // The DNA brand list prepared for this detector's `detectInto` (the default: a plain filter).
    virtual BrandFilter prepare(std::vector<std::string> dnaBrandList) const {
        return BrandFilter(std::move(dnaBrandList));
    }

    // The same result for the list the filter was made from, written into `out` (replacing its
    // content). Detectors that can use the prepared filter override this; the default calls
    // `detect` with the filter's names.
    virtual void detectInto(std::string_view cardNumber, const BrandFilter& filter, BrandList& out) const {
        out = detect(cardNumber, filter.names());
    }

    // ---- conveniences over the two above ------------------------------------------------------------
    BrandList detect(std::string_view cardNumber, const BrandFilter& filter) const {
        BrandList out;
        detectInto(cardNumber, filter, out);
        return out;
    }
    // The result copied into the caller's vector, reusing its storage (see BrandList::copyInto):
    // the keystroke path keeps one vector and avoids allocating on every edit.
    void detectInto(std::string_view cardNumber, const BrandFilter& filter, std::vector<BrandEntry>& out) const {
        BrandList list;
        detectInto(cardNumber, filter, list);
        list.copyInto(out);
    }
    void detectInto(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList,
                    std::vector<BrandEntry>& out) const {
        detect(cardNumber, dnaBrandList).copyInto(out);
    }
};

}  // namespace vemo
