// The test-card form: brand tiles in rows, choosing a brand and a card, rotation, late taps.

#include <memory>
#include <string>
#include <vector>

#include "SelectorFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Model/Brand.h"
#include "sdk/Model/TestCard/TestCardStatus.h"
#include "sdk/View/BrandView.h"
#include "tests/support/BrandViewTestAccess.h"
#include "tests/support/TestCardFormTestAccess.h"

namespace vemo::test {
namespace {

using plat::Ref;
using namespace plat::ui;

// Keeps the reported cards in order and lets a test look at the form's state from inside the
// delegate call. The card is stored before the hook runs, so the hook can already see it.
class RecordingTestCardDelegate : public TestCardFormDelegate {
public:
    void didTestCardSelected(const Ref<TestCard>& card) override {
        cards.push_back(card);
        // Calling an empty std::function throws, and most tests set no hook.
        if (onSelect) onSelect();
    }
    std::vector<Ref<TestCard>> cards;
    std::function<void()> onSelect;
};

// Builds one accepted card per number, each listing the entry's brand name as its only brand. An
// empty list of numbers gives a brand without cards, which is enough where just the tile matters.
Ref<TestBrand> brand(const BrandEntry& entry, std::vector<std::string> pans) {
    std::vector<Ref<TestCard>> cards;
    for (auto& pan : pans)
        cards.push_back(std::make_shared<TestCard>(pan, TestCardStatus::kAccepted, "kLangTestCardAcceptedKey",
                                                   std::vector<std::string>{entry.brandName}));
    return std::make_shared<TestBrand>(entry, std::move(cards));
}

class TestCardFormTest : public SelectorFixture {
protected:
    // The delegate and the brands are set before the form is presented, so they are in place when
    // its view appears.
    Ref<TestCardFormViewController> show(std::vector<Ref<TestBrand>> brands) {
        auto form = std::make_shared<TestCardFormViewController>();
        form->setDelegate(receiver);
        form->setTestBrandList(std::move(brands));
        present(form);
        return form;
    }
    // Tile buttons are found by tag, which is 500 plus the brand's position in the list. The
    // pointer does not own the button, so look it up again after the tiles are rebuilt.
    static Button* button(TestCardFormViewController& form, int tag) {
        return kindOf<Button>(parts(form).viewLogoCards()->viewWithTag(tag));
    }
    // Tags of the tile buttons, row by row.
    static std::vector<std::vector<int>> rows(TestCardFormViewController& form) {
        // The outer stack holds one stack per row and each row holds the brand tiles, so the
        // result has the same shape as the screen.
        std::vector<std::vector<int>> out;
        for (const auto& row : parts(form).viewLogoCards()->arrangedSubviews()) {
            out.emplace_back();
            for (const auto& tile : kindOf<StackView>(row.get())->arrangedSubviews())
                out.back().push_back(kindOf<BrandView>(tile.get())->btnBrand()->tag());
        }
        return out;
    }

    std::shared_ptr<RecordingTestCardDelegate> receiver = std::make_shared<RecordingTestCardDelegate>();
    // The default image name is what marks a brand as having no logo of its own.
    const BrandEntry noLogo{999, "NOLOGO", defaultBrandImgName};
};

TEST_F(TestCardFormTest, TilesPerRowFollowTheScreenWidth) {
    struct Case {
        double width;
        // The count never drops below one, even for a zero or negative width, so the brands can
        // still be split into rows.
        int perRow;
    } cases[] = {{320, 4}, {375, 4}, {414, 5}, {768, 9}, {1024, 13}, {94, 1}, {0, 1}, {-50, 1}};
    for (const auto& c : cases) EXPECT_EQ(TestCardFormViewController::tilesPerRow(c.width), c.perRow) << c.width;
}

TEST_F(TestCardFormTest, BrandsWithoutALogoKeepTheirPlaceButGetNoTile) {
    auto form = show({brand(Brand::kVisaBrand, {"4970100000000014"}), brand(noLogo, {}),
                      brand(Brand::kMastercardBrand, {"5100000000000008", "5200000000000007"}),
                      brand(Brand::kAmexBrand, {"370000000000002"}), brand(Brand::kCarteBancaireBrand, {"4970"})});
    // The brand without a logo is at position 1, so tag 501 is missing and the others keep their
    // numbers. It still uses up a place: the first row covers positions 0 to 3 but shows three
    // tiles, and position 4 starts the next row.
    EXPECT_EQ(rows(*form), (std::vector<std::vector<int>>{{500, 502, 503}, {504}}));
    EXPECT_EQ(form->view()->accessibilityIdentifier(), "cardTestFormId");
    EXPECT_NE(driver.find("btnBrandIdMASTERCARD"), nullptr);
    EXPECT_EQ(driver.find("btnBrandIdNOLOGO"), nullptr);
    EXPECT_TRUE(parts(*form).tbOptions()->isHidden());

    // The tile of position 2 lists the cards of the brand at position 2.
    EXPECT_TRUE(driver.tap(*button(*form, 502)));
    EXPECT_EQ(parts(*form).selectedBrand()->brand.brandName, "MASTERCARD");
    auto table = parts(*form).tbOptions();
    EXPECT_FALSE(table->isHidden());
    EXPECT_FALSE(parts(*form).separatorView()->isHidden());
    // Both Mastercard numbers are listed; the brand without a logo, at position 1, has none, so an
    // index shifted by the missing tile would show here.
    EXPECT_EQ(table->numberOfRows(0), 2);
    auto cell = table->cellForRow(IndexPath::make(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell->textLabel().text(), "Accepted payment");
    EXPECT_EQ(cell->imageView().image()->name(), TestCardStatus::kAccepted.statusImageName);
}

TEST_F(TestCardFormTest, ChoosingAnotherTileMovesTheBorderAndRotationKeepsTheChoice) {
    auto form = show({brand(Brand::kVisaBrand, {"4970100000000014"}), brand(Brand::kMastercardBrand, {"51"}),
                      brand(Brand::kAmexBrand, {"37"}), brand(Brand::kCarteBancaireBrand, {"49"}),
                      brand(Brand::kMaestroBrand, {"67"})});
    EXPECT_TRUE(driver.tap(*button(*form, 500)));
    EXPECT_TRUE(driver.tap(*button(*form, 503)));
    // Just one tile may carry the border, so choosing position 3 has to clear the one at position
    // 0.
    EXPECT_EQ(button(*form, 500)->layer().borderWidth, 0);
    EXPECT_EQ(button(*form, 503)->layer().borderWidth, 1.0);
    EXPECT_EQ(button(*form, 503)->layer().cornerRadius, 3.0);

    // The new width is set before the rotation so that the layout it triggers sees it. At 768
    // points nine tiles fit in a row, so all five brands move into one.
    setScreenWidth(768);
    driver.rotate(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(rows(*form), (std::vector<std::vector<int>>{{500, 501, 502, 503, 504}}));
    EXPECT_EQ(button(*form, 503)->layer().borderWidth, 1.0);  // a new tile, chosen again
    EXPECT_EQ(parts(*form).selectedBrand()->brand.brandName, "CB");
    EXPECT_FALSE(parts(*form).tbOptions()->isHidden());
}

TEST_F(TestCardFormTest, ARowReportsOnceThenTheFormDismissesItself) {
    auto form = show({brand(Brand::kVisaBrand, {"4970100000000014", "4970100000000022"})});
    EXPECT_TRUE(driver.tap(*button(*form, 500)));
    bool presentedWhenTold = false;
    // The hook runs during the delegate call and records whether the form is still on screen,
    // which fixes the order: report first, dismiss afterwards. It captures a local by reference,
    // so it must not be called once this test body has ended.
    receiver->onSelect = [&] { presentedWhenTold = root->presentedViewController() == form.get(); };
    EXPECT_TRUE(driver.selectRow(*parts(*form).tbOptions(), IndexPath::make(1, 0)));
    // Lets the pending work finish, so that the checks below see the dismissal completed and a
    // second report, if there were one, counted.
    env->drain();
    ASSERT_EQ(receiver->cards.size(), 1u);
    EXPECT_EQ(receiver->cards[0]->pan, "4970100000000022");
    EXPECT_TRUE(presentedWhenTold);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(parts(*form).testBrandList().empty());
}

TEST_F(TestCardFormTest, CloseReportsNothingAndLateTapsAreIgnored) {
    auto form = show({brand(Brand::kVisaBrand, {"4970100000000014"})});
    // An owning reference is taken before closing, since the raw pointer could dangle once the
    // form lets go of its tiles.
    Ref<Button> tile = std::static_pointer_cast<Button>(button(*form, 500)->ref());
    EXPECT_TRUE(driver.tap(*parts(*form).btnClose()));
    env->drain();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(parts(*form).testBrandList().empty());
    // The action is sent straight to the button, as the form is no longer presented. Its tag still
    // means position 0, which the emptied list no longer has, so the handler must check the range
    // before indexing.
    tile->sendActions(kTouchUpInside);  // the list is empty now
    EXPECT_EQ(parts(*form).selectedBrand(), nullptr);
    // Without a chosen brand there are no cards to index, so the row must be ignored whatever its
    // number.
    form->didSelectRow(*parts(*form).tbOptions(), IndexPath::make(7, 0));  // no brand chosen
    EXPECT_TRUE(receiver->cards.empty());
}

TEST_F(TestCardFormTest, TilesShowTheNameAsWrittenAndTheLogoIgnoringCase) {
    auto tile = BrandView::make({0, 0, 70, 55});
    tile->configure(*brand(BrandEntry{7, "visa", "ImgVisaCard"}, {}));
    EXPECT_EQ(*parts(*tile).lbBrandName()->text(), "visa");
    EXPECT_EQ(parts(*tile).imgBrand()->image()->name(), "ImgVisaCard");
    EXPECT_EQ(parts(*tile).imgBrand()->tag(), 7);
    EXPECT_EQ(tile->btnBrand()->accessibilityIdentifier(), "btnBrandIdvisa");
    // The entry names the Visa image, yet the default is shown: the logo is looked up by the brand
    // name, not taken from the entry's image name.
    tile->configure(*brand(BrandEntry{8, "Unknown", "ImgVisaCard"}, {}));
    EXPECT_EQ(parts(*tile).imgBrand()->image()->name(), "ImgDefaultCard");
}

}  // namespace
}  // namespace vemo::test
