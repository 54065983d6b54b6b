// Lookups by name and by image, display patterns and reference brands.
#include "BrandsTestEnv.h"

#include "platform/ui/Image.h"
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

TEST(BrandLookup, GetBrandIsExactAndReportsUnknownNames) {
    BrandsTestEnv env;
    EXPECT_EQ(Brand::getBrand("VISA"), (BrandEntry{3, "VISA", "ImgVisaCard"}));
    EXPECT_EQ(Brand::getBrand("DEFAULT"), Brand::kDefaultBrand);
    EXPECT_EQ(Brand::getBrand("E-CARTEBLEUE"), Brand::kECarteBleueBrand);
    // "DEFAULT" gives the same entry as an unknown name, so the absence of an event is what tells
    // the two apart.
    EXPECT_TRUE(env.events().empty());

    struct Case {
        std::string name;
        std::string message;
    };
    // Neither case nor a trailing space is forgiven, and the message repeats the name exactly as
    // it was passed in.
    const Case unknown[] = {
        {"visa", "Brand not recognized by SDK:visa"},
        {"", "Brand not recognized by SDK:"},
        {"VISA ", "Brand not recognized by SDK:VISA "},
    };
    for (const auto& c : unknown) {
        EXPECT_EQ(Brand::getBrand(c.name), Brand::kDefaultBrand) << c.name;
        const auto events = env.events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().logger, "Brand");
        EXPECT_EQ(events.back().message, c.message);
        EXPECT_EQ(events.back().level, 2);
        EXPECT_TRUE(events.back().extras.empty());
    }
    // One event for each failed lookup and none for the three successful ones before them.
    EXPECT_EQ(env.events().size(), 3u);
}

TEST(BrandLookup, ImageNameIgnoresCase) {
    struct Case {
        const char* name;
        const char* image;
    };
    // Unlike `getBrand`, this lookup ignores case. A name that matches nothing gets the default
    // image, the same result as a known brand such as CONFORMA that uses that image.
    const Case cases[] = {
        {"VISA", "ImgVisaCard"},
        {"visa", "ImgVisaCard"},
        {"ViSa", "ImgVisaCard"},
        {"AMEX_HSBC", "ImgAmexCard"},
        {"e-cartebleue", "ImgE-CarteBleueCard"},
        {"CONFORMA", "ImgDefaultCard"},
        {"UNKNOWN", "ImgDefaultCard"},
        {"", "ImgDefaultCard"},
    };
    for (const auto& c : cases) EXPECT_EQ(Brand::getImageNameForCard(c.name), c.image) << c.name;
}

TEST(BrandLookup, ImagesComeFromTheBundleForEveryImageName) {
    BrandsTestEnv env;
    for (const auto& entry : Brand::allBrands()) {
        auto image = Brand::getImageForCard(entry.brandName);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->name(), entry.imageName);
        // The width shows that a picture with content was loaded, which the matching name alone
        // would not.
        EXPECT_GT(image->size().width, 0) << entry.imageName;
    }
    EXPECT_EQ(Brand::getImageForCard("visa")->name(), "ImgVisaCard");
    EXPECT_EQ(Brand::getImageForCard("unknown")->name(), "ImgDefaultCard");
    EXPECT_TRUE(env.events().empty());
}

TEST(BrandLookup, MissingImageGivesAnEmptyImage) {
    // VISA is a known brand, so the only thing that can fail here is loading its picture from this
    // bundle. The result is still a non-null image, and its empty name marks the failure.
    BrandsTestEnv env{std::string(VEMO_TEST_FIXTURES_DIR) + "/brands/empty-bundle"};
    auto image = Brand::getImageForCard("VISA");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->name().empty());
}

TEST(BrandLookup, FormattingPatterns) {
    const Brand::FormattingPattern amex{"XXXX XXXXXX XXXXXXXXXXXXXXXXXXXX", {6, 13}};
    const Brand::FormattingPattern standard{"XXXX XXXX XXXX XXXXXXXXXXXXXXXXXX", {6, 11, 16}};
    EXPECT_EQ(Brand::getFormattingPattern(Brand::kAmexBrand), amex);
    // AMEX_HSBC shares the AMEX picture but not its layout: only the AMEX entry itself gets the
    // 4-6 grouping.
    EXPECT_EQ(Brand::getFormattingPattern(Brand::kAmexHSBC), standard);
    EXPECT_EQ(Brand::getFormattingPattern(Brand::kDefaultBrand), standard);
    EXPECT_EQ(Brand::getFormattingPattern(Brand::kVisaBrand), standard);
    // Same id and name as AMEX but another image name, and the standard layout comes back. The
    // match is therefore on the whole entry, so a hand-built one must agree in every field.
    EXPECT_EQ(Brand::getFormattingPattern(BrandEntry{5, "AMEX", "Other"}), standard);
    EXPECT_EQ(Brand::FormattingPattern(), standard);
    // Each whitespace position is the space's index plus 2; both layouts hold 30 digits.
    for (const auto& layout : {amex, standard}) {
        std::vector<int> spaces;
        // In the AMEX layout the spaces are at indexes 4 and 11, giving 6 and 13; in the standard
        // one 4, 9 and 14 give 6, 11 and 16. A changed pattern needs its positions changed with
        // it.
        for (std::size_t i = 0; i < layout.pattern.size(); ++i)
            if (layout.pattern[i] == ' ') spaces.push_back(static_cast<int>(i) + 2);
        EXPECT_EQ(spaces, layout.whitespacePosition);
        EXPECT_EQ(std::count(layout.pattern.begin(), layout.pattern.end(), 'X'), 30);
    }
}

TEST(BrandLookup, ReferenceBrands) {
    BrandsTestEnv env;
    struct Case {
        const char* name;
        std::optional<BrandEntry> reference;
    };
    // A brand without a reference scheme, a scheme's own name, a name in the wrong case and an
    // empty name all give `nullopt`. Unlike `getBrand`, this lookup reports no event for a name it
    // does not know.
    const Case cases[] = {
        {"VISA_ELECTRON", Brand::kVisaBrand},
        {"VISA_DEBIT", Brand::kVisaBrand},
        {"VPAY", Brand::kVisaBrand},
        {"VISA_SANTANDER", Brand::kVisaBrand},
        {"MAESTRO", Brand::kMastercardBrand},
        {"MASTERCARD_DEBIT", Brand::kMastercardBrand},
        {"MC_BBVA", Brand::kMastercardBrand},
        {"AMEX_NARANJA", Brand::kAmexBrand},
        {"MC_CORDOBESA", std::nullopt},
        {"CB", std::nullopt},
        {"VISA", std::nullopt},
        {"AMEX", std::nullopt},
        {"visa_electron", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Brand::getReferenceBrand(c.name), c.reference) << c.name;
    EXPECT_TRUE(env.events().empty());
}

}  // namespace
}  // namespace vemo
