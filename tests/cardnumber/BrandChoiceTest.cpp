// Preferred brand and co-brand choice of the card-number field, and the logo rows under it.
#include "sdk/Engine/PaymentForm/Renderer/PANBrandChoice.h"
#include "sdk/Engine/PaymentForm/Renderer/PANLogoRows.h"
#include "sdk/Model/Brand.h"

#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using Names = std::vector<std::string>;
using Priority = std::optional<Names>;

// Keeps the order of the names and any repeats; the order counts, since the first detected brand
// is the fallback choice.
std::vector<BrandEntry> brands(const Names& names) {
    std::vector<BrandEntry> out;
    for (const auto& n : names) out.push_back(Brand::getBrand(n));
    return out;
}

// Turns entries back into names, so that a list reordered by the code under test can be compared
// as plain strings.
Names names(const std::vector<BrandEntry>& entries) {
    Names out;
    for (const auto& e : entries) out.push_back(e.brandName);
    return out;
}

// The priority list is walked in its own order and the first name that was detected wins. Failing
// that, the first detected brand is taken, and DEFAULT when nothing was detected.
TEST(BrandChoice, PreferredBrandFollowsThePriorityList) {
    plat::TestEnv env;
    struct Case {
        Names detected;
        Priority priority;
        std::string preferred;
    };
    // For CB and VISA with the priority MASTERCARD, VISA, the undetected MASTERCARD is passed over
    // and VISA wins, although CB was detected first.
    const Case cases[] = {
        {{"CB", "VISA"}, Names{"VISA", "CB"}, "VISA"},
        {{"CB", "VISA"}, std::nullopt, "CB"},
        {{"CB", "VISA"}, Names{"AMEX"}, "CB"},  // no listed name detected: the first detected
        {{"CB", "VISA"}, Names{}, "CB"},
        {{"CB", "VISA"}, Names{"MASTERCARD", "VISA"}, "VISA"},
        {{"DEFAULT"}, Names{"VISA"}, "DEFAULT"},
        {{}, Names{"VISA"}, "DEFAULT"},  // nothing detected yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PANBrandChoice::getPreferedBrand(brands(c.detected), c.priority).brandName, c.preferred)
            << testing::PrintToString(c.detected) << " " << testing::PrintToString(c.priority);
    }
}

// The call both answers and edits: it returns whether a choice is offered and may sort the list it
// is given. A choice needs at least two detected brands, each of them in the priority list.
TEST(BrandChoice, ChoiceOnlyWhenEveryDetectedBrandIsRanked) {
    plat::TestEnv env;
    struct Case {
        Names detected;
        Priority priority;
        // When set, a permitted choice leaves the detected order alone; the answer itself does not
        // change.
        bool keepOrder;
        bool allowed;
        Names after;
    };
    // With the priority AMEX, VISA, MASTERCARD, CB the detected VISA ranks at index 1 and CB at 3,
    // so CB, VISA becomes VISA, CB. With VISA alone ranked, CB has no rank: the answer is false
    // and the list stays as it was.
    const Case cases[] = {
        {{"CB", "VISA"}, Names{"VISA", "CB"}, false, true, {"VISA", "CB"}},  // sorted by priority
        {{"CB", "VISA"}, Names{"VISA", "CB"}, true, true, {"CB", "VISA"}},  // a test card keeps its order
        {{"VISA", "CB"}, Names{"CB", "VISA"}, true, true, {"VISA", "CB"}},
        {{"CB", "VISA"}, Names{"AMEX", "VISA", "MASTERCARD", "CB"}, false, true, {"VISA", "CB"}},
        {{"CB", "VISA"}, Names{"VISA"}, false, false, {"CB", "VISA"}},  // partial list: no choice
        {{"CB", "VISA"}, std::nullopt, false, false, {"CB", "VISA"}},
        {{"VISA"}, Names{"VISA", "CB"}, false, false, {"VISA"}},  // a single brand
        {{"DEFAULT"}, Names{"DEFAULT"}, false, false, {"DEFAULT"}},
        {{}, Names{"VISA"}, false, false, {}},
    };
    for (const auto& c : cases) {
        // A fresh, modifiable list for each row, because the call may reorder it. The order check
        // below must come after the call.
        auto list = brands(c.detected);
        EXPECT_EQ(PANBrandChoice::isBrandSelectionAllowed(list, c.priority, c.keepOrder), c.allowed)
            << testing::PrintToString(c.detected) << " " << testing::PrintToString(c.priority);
        EXPECT_EQ(names(list), c.after) << testing::PrintToString(c.detected);
    }
}

// A co-brand loses its logo when its reference brand is shown anywhere in the list, even later:
// AMEX_HSBC goes although AMEX follows it. Without VISA, VISA_ELECTRON keeps its own logo.
TEST(LogoRows, CoBrandsOfAShownReferenceBrandHaveNoLogo) {
    plat::TestEnv env;
    struct Case {
        Names shown;
        Names logos;
    };
    const Case cases[] = {
        {{"VISA", "VISA_ELECTRON", "MASTERCARD"}, {"VISA", "MASTERCARD"}},
        {{"VISA_ELECTRON", "MASTERCARD"}, {"VISA_ELECTRON", "MASTERCARD"}},
        {{"MAESTRO", "MASTERCARD", "AMEX_HSBC", "AMEX"}, {"MASTERCARD", "AMEX"}},
        {{"CB", "CB", "DEFAULT"}, {"CB", "CB", "DEFAULT"}},  // repeats stay; DEFAULT is skipped by the view
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PANLogoRows::logoNames(c.shown), c.logos) << testing::PrintToString(c.shown);
}

TEST(LogoRows, RowsFitTheScreenWidth) {
    struct Case {
        double width;
        size_t count;
        std::vector<size_t> rowSizes;
    };
    // Twelve logos at width 320 fill rows of five and leave two; at 375 seven fit, leaving five.
    // Width 100 still yields one per row, so a row size of zero does not occur there.
    const Case cases[] = {
        {320, 12, {5, 5, 2}}, {320, 10, {5, 5}}, {320, 0, {}},
        {375, 12, {7, 5}},    {414, 7, {7}},     {100, 2, {1, 1}},  // too narrow for one logo: one per row
    };
    for (const auto& c : cases) {
        Names list;
        // Distinct names let the last-element check below notice a lost or misplaced final logo,
        // which the row sizes alone would not show.
        for (size_t i = 0; i < c.count; ++i) list.push_back("B" + std::to_string(i));
        const auto rows = PANLogoRows::rows(list, PANLogoRows::logosPerRow(c.width, 25));
        std::vector<size_t> sizes;
        for (const auto& row : rows) sizes.push_back(row.size());
        EXPECT_EQ(sizes, c.rowSizes) << c.width << " " << c.count;
        // No logos means no rows, and back() on an empty vector is undefined.
        if (!rows.empty()) {
            EXPECT_EQ(rows.back().back(), list.back());
        }
    }
}

// A logo is lit when its brand is detected or is the accepted reference of a detected co-brand.
// The link runs one way: VISA_ELECTRON lights VISA, but VISA does not light VISA_ELECTRON. An
// active DEFAULT lights the whole card list.
TEST(LogoRows, LightingFollowsActiveDetectedAndReferenceBrands) {
    plat::TestEnv env;
    const Names cardList = {"VISA", "VISA_ELECTRON", "MASTERCARD", "CB"};
    struct Case {
        Names detected;
        std::string active;
        // Collected by walking cardList, so the names stand in its order: detected CB, VISA is
        // expected as VISA, CB.
        Names lit;
    };
    const Case cases[] = {
        {{"VISA_ELECTRON"}, "VISA_ELECTRON", {"VISA", "VISA_ELECTRON"}},  // VISA through its co-brand
        {{"CB", "VISA"}, "VISA", {"VISA", "CB"}},
        {{"DEFAULT"}, "DEFAULT", {"VISA", "VISA_ELECTRON", "MASTERCARD", "CB"}},  // nothing recognised
        {{"JCB"}, "JCB", {}},  // recognised, not accepted, no accepted reference brand
    };
    for (const auto& c : cases) {
        const auto detected = brands(c.detected);
        const auto references = PANLogoRows::referenceBrands(detected, cardList);
        Names lit;
        for (const auto& name : cardList) {
            if (PANLogoRows::isLit(Brand::getBrand(name).id, Brand::getBrand(c.active), detected, references))
                lit.push_back(name);
        }
        EXPECT_EQ(lit, c.lit) << testing::PrintToString(c.detected);
    }
}

}  // namespace
}  // namespace vemo
