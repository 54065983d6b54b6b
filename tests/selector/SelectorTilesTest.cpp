// The selector's tiles: category names from the string table, saved-card numbers masked, the box.

#include <string>

#include "SelectorFixture.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/View/CategoryContentView.h"
#include "sdk/View/TokenContentView.h"
#include "tests/support/CategoryContentViewTestAccess.h"
#include "tests/support/TokenContentViewTestAccess.h"

namespace vemo::test {
namespace {

using namespace plat::ui;

class SelectorTilesTest : public SelectorFixture {};

TEST_F(SelectorTilesTest, CategoryNamesComeFromTheTableOrAreReportedOnce) {
    startErrorReporting();
    auto tile = CategoryContentView::make({0, 0, 155, 55});
    tile->configure("creditCards");
    EXPECT_EQ(*parts(*tile).lbCategoryName()->text(), "Credit cards");
    // Later counts are compared with this one, so events recorded earlier do not matter.
    const auto before = events().size();

    // A name without a text: the table gives the key back, which still holds "kLangValue".
    tile->configure("giftCards");
    EXPECT_EQ(*parts(*tile).lbCategoryName()->text(), "giftCards");
    auto after = events();
    // Stops the test if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().message, "Category name giftCardsdoesn't exist in string resource");
    EXPECT_EQ(after.back().level, 2);
    // As every event field, masked: a heap address may read as a card number.
    EXPECT_EQ(after.back().logger, ErrorTracker::checkAndMaskMessage(tile->description()));

    // An empty name is treated as a name without a text too: the label becomes empty and a second
    // event is added, giving before + 2.
    tile->configure("");
    EXPECT_EQ(*parts(*tile).lbCategoryName()->text(), "");
    EXPECT_EQ(events().size(), before + 2);
}

TEST_F(SelectorTilesTest, SavedCardTilesShowAtMostTheLastFourCharacters) {
    // Each number is cut to its last four characters behind four bullets. The dashed one gives
    // 0003, three digits are shown whole, and an empty number leaves just the bullets. The
    // accented one has six code points but five characters, so cutting by code points would lose
    // the 2.
    struct Case {
        const char* number;
        const char* shown;
    } cases[] = {
        {"4970100000000003", "\u2022\u2022\u2022\u20220003"},
        {"4970-10ab-0003", "\u2022\u2022\u2022\u20220003"},
        {"123",
         "\u2022\u2022\u2022\u2022"
         "123"},
        {"", "\u2022\u2022\u2022\u2022"},
        {"12e\u0301"
         "45",
         "\u2022\u2022\u2022\u2022"
         "2e\u0301"
         "45"},  // a combined accent is one character
    };
    auto tile = TokenContentView::make({0, 0, 100, 52});
    for (const auto& c : cases) {
        tile->configure(c.number, "VISA");
        EXPECT_EQ(*parts(*tile).lbCardNumber()->text(), c.shown) << c.number;
    }
}

TEST_F(SelectorTilesTest, LogosAreFoundIgnoringCaseAndUnknownBrandsShowTheDefault) {
    auto tile = TokenContentView::make({0, 0, 100, 52});
    tile->configure("4970100000000003", "visa");
    EXPECT_EQ(parts(*tile).imgBrand()->image()->name(), "ImgVisaCard");
    // The same tile has just shown the Visa logo, so this also checks that the old image is
    // replaced.
    tile->configure("4970100000000003", "NoSuchBrand");
    EXPECT_EQ(parts(*tile).imgBrand()->image()->name(), "ImgDefaultCard");
}

TEST_F(SelectorTilesTest, TheBoxKeepsOneBorderWhateverTheLayoutPasses) {
    auto tile = CategoryContentView::make({0, 0, 155, 55});
    // The width grows 155, 165, 175 with a layout each time; the layer values below must not add
    // up from pass to pass.
    for (int pass = 0; pass < 3; ++pass) {
        tile->setFrame({0, 0, 155.0 + pass * 10, 55});
        tile->layoutSubviews();
    }
    const auto& layer = parts(*tile).containerView()->layer();
    EXPECT_EQ(layer.borderWidth, 1.0);
    EXPECT_EQ(layer.cornerRadius, 4.0);
    EXPECT_FLOAT_EQ(layer.shadowOpacity, 0.2f);
    EXPECT_EQ(layer.shadowOffset, (Size{0, 2.0}));
    EXPECT_EQ(layer.shadowRadius, 0);
    // Clipping to the bounds would cut off the shadow, which is drawn outside the box.
    EXPECT_FALSE(layer.masksToBounds);
}

}  // namespace
}  // namespace vemo::test
