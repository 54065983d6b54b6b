#pragma once
// One brand of the test-card file with its test cards, in file order. Two test brands are equal
// when their brand names are equal (id, image and cards play no part).
// Owned by TestCardsFileManager (shared references); lists handed out share the same objects.
// Thread-safety: main thread; not changed after the file has been read.

#include "platform/foundation/Object.h"
#include "sdk/Model/BrandEntry.h"
#include "sdk/Model/TestCard/TestCard.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class TestBrand : public plat::Object {
public:
    TestBrand(BrandEntry brand, std::vector<plat::Ref<TestCard>> cardList);

    std::string className() const override { return "TestBrand"; }

    // The brand names of the first card whose number equals `pan` exactly; nothing when none does
    // (an empty list when that card lists no brand).
    std::optional<std::vector<std::string>> getAssociatedBrandsByPAN(std::string_view pan) const;

    bool operator==(const TestBrand& other) const { return brand.brandName == other.brand.brandName; }

    BrandEntry brand;
    std::vector<plat::Ref<TestCard>> cardList;
};

}  // namespace vemo
