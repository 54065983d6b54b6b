/*
 * Checks the built-in brand table behind `Brand`: size, id order, chosen entries, the lists of
 * brands grouped under a reference scheme, and reads from two threads. The expected values are
 * literals, so adding, renaming or regrouping a brand means changing the counts here together with
 * the table. The tests share no state and need no particular order, and they run without a
 * `BrandsTestEnv`.
 */
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <thread>

namespace vemo {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

TEST(BrandCatalogue, ListHasSeventyThreeEntriesInIdOrderWithUniqueNames) {
    const auto& all = Brand::allBrands();
    ASSERT_EQ(all.size(), 73u);
    std::set<std::string> names, images;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Ids run from 1 without gaps, so the brand with id n sits at index n - 1.
        EXPECT_EQ(all[i].id, static_cast<std::int64_t>(i + 1));
        // Names are lowered before the insert, so two brands that differ only in case also fail;
        // an image lookup that ignores case could not tell them apart.
        EXPECT_TRUE(names.insert(lower(all[i].brandName)).second) << all[i].brandName;
        images.insert(all[i].imageName);
    }
    EXPECT_EQ(images.size(), 29u);
    EXPECT_EQ(all.front(), Brand::kDefaultBrand);
    EXPECT_EQ(all.back(), Brand::kVISASANTANDER);
}

TEST(BrandCatalogue, NotableEntries) {
    EXPECT_EQ(Brand::kDefaultBrand, (BrandEntry{1, "DEFAULT", "ImgDefaultCard"}));
    EXPECT_EQ(defaultBrandImgName, "ImgDefaultCard");
    EXPECT_EQ(Brand::kDinersBlancheBrand.imageName, "ImgDefaultCard");
    EXPECT_EQ(Brand::kConforamaBrand, (BrandEntry{13, "CONFORMA", "ImgDefaultCard"}));
    EXPECT_EQ(Brand::kCarteBancaireBrand.brandName, "CB");
    EXPECT_EQ(Brand::kMcCordobesaBrand, (BrandEntry{23, "MC_CORDOBESA", "ImgMcCordobesaCard"}));
    EXPECT_EQ(Brand::kECarteBleueBrand, (BrandEntry{29, "E-CARTEBLEUE", "ImgE-CarteBleueCard"}));
    EXPECT_EQ(Brand::kAmexHSBC, (BrandEntry{34, "AMEX_HSBC", "ImgAmexCard"}));
    EXPECT_EQ(Brand::kMCCITYBANK, (BrandEntry{40, "MC_CITYBANK", "ImgMastercardCard"}));
    EXPECT_EQ(Brand::kVISAHIPOTECARIO, (BrandEntry{63, "VISA_HIPOTECARIO", "ImgVisaCard"}));
}

TEST(BrandCatalogue, AssociatedListsAreDisjointAndExcludeTheirReference) {
    struct Case {
        const char* key;
        std::size_t size;
        std::vector<std::string> firsts;
    };
    const Case cases[] = {
        {"VISA", 24, {"VISA_ELECTRON", "VISA_DEBIT", "VPAY", "VISA_BBVA"}},
        {"MASTERCARD", 17, {"MAESTRO", "MASTERCARD_DEBIT", "MC_BBVA"}},
        {"AMEX", 6, {"AMEX_BANSUD", "AMEX_GALICIA"}},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        const auto* list = Brand::associatedBrands(c.key);
        ASSERT_NE(list, nullptr) << c.key;
        EXPECT_EQ(list->size(), c.size) << c.key;
        for (std::size_t i = 0; i < c.firsts.size(); ++i) EXPECT_EQ((*list)[i].brandName, c.firsts[i]);
        // Strictly rising ids also rule out the same id twice in one list.
        for (std::size_t i = 1; i < list->size(); ++i) EXPECT_LT((*list)[i - 1].id, (*list)[i].id);
        for (const auto& e : *list) {
            EXPECT_NE(e.brandName, c.key);
            // `seen` lives across all three cases, so a brand listed under two schemes fails here.
            EXPECT_TRUE(seen.insert(e.brandName).second) << e.brandName;
        }
    }
    // 24 + 17 + 6 gives 47 distinct names, and 47 + 26 = 73.
    EXPECT_EQ(seen.size() + 26, 73u);  // 26 brands belong to no reference scheme
    EXPECT_EQ(seen.count("MC_CORDOBESA"), 0u);
    EXPECT_EQ(seen.count("CB"), 0u);
    EXPECT_EQ(seen.count("E-CARTEBLEUE"), 0u);
    EXPECT_EQ(Brand::associatedBrands("CB"), nullptr);
}

TEST(BrandCatalogue, FirstReadsFromTwoThreadsAgree) {
    BrandEntry a, b;
    std::thread t1([&] {
        // Index 4 holds id 5, the AMEX entry. An empty pattern would leave a blank entry in `a`,
        // which the comparison below rejects.
        a = Brand::getFormattingPattern(Brand::kAmexBrand).pattern.empty() ? BrandEntry{} : Brand::allBrands()[4];
    });
    std::thread t2([&] { b = Brand::allBrands()[4]; });
    // Both joins must come before `a` and `b` are read, as nothing else orders the threads' writes
    // before the checks.
    t1.join();
    t2.join();
    EXPECT_EQ(a, Brand::kAmexBrand);
    EXPECT_EQ(b, Brand::kAmexBrand);
}

}  // namespace
}  // namespace vemo
