// The saved card's number: grouped by the saved brand, read-only, with its logo, deaf to the
// card-number field's notifications.
#include "tests/cardnumber/PanFixture.h"

#include "platform/dispatch/NotificationCenter.h"
#include "sdk/Engine/PaymentForm/Renderer/TokenPANRenderer.h"
#include "sdk/Util/Notifications.h"

namespace vemo::test {
namespace {

class SavedCard : public PanFixture {
protected:
    // Clears the payment data first because one test builds several renderers over the same
    // payment. An empty value therefore leaves "pan" absent instead of keeping the number of the
    // row before.
    plat::Ref<TokenPANRenderer> makeSaved(const std::string& value, const BrandEntry& brand) {
        payment_->paymentInfoDict.clear();
        if (!value.empty()) payment_->paymentInfoDict["pan"] = value;
        auto field = cardNumberField();
        field->readOnly = true;
        return TokenPANRenderer::make(field, panBinder_, 300, brand, brandBinder_);
    }
};

TEST_F(SavedCard, ValueShownGroupedByTheSavedBrand) {
    struct Case {
        std::string value;
        BrandEntry brand;
        std::string shown;
    };
    // The grouping depends on the exact brand. 375987XXXXX1234 splits 4-6-5 for Amex, but 4-4-4-3
    // for the bank variant, which does not inherit the Amex groups. In the row of 35 ones,
    // whatever follows the third group runs on without a space, and the shown text has fewer
    // digits than the stored value.
    const Case cases[] = {
        {"4970XXXXXXXX0003", Brand::kVisaBrand, "4970 XXXX XXXX 0003"},
        {"4970", Brand::kVisaBrand, "4970"},
        {"375987XXXXX1234", Brand::kAmexBrand, "3759 87XXXX X1234"},
        {"375987XXXXX1234", Brand::kAmexHSBC, "3759 87XX XXX1 234"},  // a bank variant: default groups
        {"", Brand::kVisaBrand, ""},
        {std::string(35, '1'), Brand::kDefaultBrand, "1111 1111 1111 111111111111111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto renderer = makeSaved(c.value, c.brand);
        EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), c.shown);
        // The text field is shortened and spaced while the dictionary is not, so display
        // formatting must not be written back through the binder. For the empty row, building the
        // renderer must not create the key either.
        EXPECT_EQ(bound(), c.value.empty() ? "<none>" : c.value);  // the payment data keeps the whole value
    }
}

TEST_F(SavedCard, ReadOnlyWithItsLogoAndDeaf) {
    auto renderer = makeSaved("4970XXXXXXXX0003", Brand::kVisaBrand);
    EXPECT_FALSE(parts(*renderer).txtElement()->isEnabled());
    EXPECT_FALSE(parts(*renderer).txtElement()->becomeFirstResponder());
    EXPECT_TRUE(renderer->isValid());
    EXPECT_FALSE(renderer->isPayCardIncluded());

    // Each call builds a new container and moves the same text field and logo into it. A view has
    // one parent, so the first container ends up empty once the second exists.
    auto first = renderer->getView();
    auto second = renderer->getView();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->tag(), PANRenderer::kPANRenderTag);
    EXPECT_EQ(second->tag(), PANRenderer::kPANRenderTag);
    ASSERT_EQ(second->subviews().size(), 2u);
    EXPECT_EQ(second->subviews()[0], parts(*renderer).txtElement());
    EXPECT_EQ(second->subviews()[1], PANRendererTestAccess(*renderer).activeCardLogo());
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_FALSE(PANRendererTestAccess(*renderer).activeCardLogo()->isHidden());
    EXPECT_EQ(PANRendererTestAccess(*renderer).activeCardLogo()->image()->name(),
              Brand::getImageForCard("VISA")->name());
    EXPECT_TRUE(PANRendererTestAccess(*renderer).activeCardLogo()->gestureRecognizers().empty());

    auto& center = plat::NotificationCenter::defaultCenter();
    // A copy, so a list replaced by the notifications below would differ from it.
    const auto rules = renderer->getField()->validatorList;
    // Both payloads contradict the saved card: a maximum of 4 against 16 characters, and
    // MASTERCARD against VISA. A renderer that listened would change its rules or bind a brand.
    center.post(NotificationName::DidPanValidationRulesShouldBeUpdated, nullptr,
                validationListInfo({std::make_shared<VemoMaxLengthRule>(4, "max %d")}));
    center.post(NotificationName::DidInstallmentSelected, nullptr, associatedBrandInfo("MASTERCARD"));
    center.post(plat::ui::kDeviceOrientationDidChangeNotification);
    EXPECT_EQ(renderer->getField()->validatorList, rules);
    EXPECT_EQ(bound("brand"), "<none>");
}

}  // namespace
}  // namespace vemo::test
