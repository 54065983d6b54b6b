// The security-code field's filter and length limit, and its help view's content by brand.
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Model/Payment.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"
#include "sdk/View/CVVHelperView.h"
#include "tests/support/CVVHelperViewTestAccess.h"

#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/TextMeasure.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TextFieldRendererTestAccess.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

class SecurityCode : public test::ScreenFixture {
protected:
    // Every call gives a new field and renderer, but all of them are bound to the one payment_ of
    // the test. Minimum and maximum are both 3, so just three-character codes satisfy the two
    // rules.
    plat::Ref<CVVRenderer> make() {
        auto field = std::make_shared<Field>();
        field->fieldName = "securityCode";
        field->type = FieldType::CVV;
        field->validatorList = {std::make_shared<VemoMinLengthRule>(3, "min %d"),
                                std::make_shared<VemoMaxLengthRule>(3, "max %d")};
        auto renderer = CVVRenderer::make(field, std::make_shared<Binder>(payment_, "securityCode"), 302);
        renderer->connectEditing();
        return renderer;
    }
    std::string bound() {
        auto it = payment_->paymentInfoDict.find("securityCode");
        return it == payment_->paymentInfoDict.end() ? "<none>" : it->second;
    }

    plat::Ref<Payment> payment_ = std::make_shared<Payment>();
};

TEST_F(SecurityCode, FilterRefusesLettersPunctuationAndSymbolsWhole) {
    struct Case {
        std::string typed;  // after "12" was typed
        bool accepted;
    };
    // A replacement is judged as a whole: "1a" is refused completely, and its valid digit is not
    // kept. The filter is not a digits-only check, since a space, an empty string and a non-Latin
    // digit get through it.
    const Case cases[] = {
        {"1a", false}, {"-", false}, {".", false}, {"+", false},       {"€", false}, {"\xc3\xa9", false},
        {"1", true},   {" ", true},  {"", true},   {"\xd9\xa4", true},  // a non-Latin digit passes to the rules
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The payment outlives the renderer of each row, so the code of the row before has to be
        // removed first.
        payment_->paymentInfoDict.clear();
        auto renderer = make();
        driver.type(*parts(*renderer).txtElement(), "12");
        // Created after "12" was typed, so the edits that set the row up are not counted and a
        // refused replacement must leave the count at zero.
        plat::NotificationRecorder notes;
        const bool refused = CVVRenderer::isRefusedReplacement(c.typed);
        EXPECT_EQ(!refused, c.accepted);
        // The range {2, 0} starts behind the two typed characters and covers none, so this is an
        // insertion at the end. For the typed "1" the bound value becomes "121".
        renderer->shouldChangeCharacters(*parts(*renderer).txtElement(), {2, 0}, c.typed);
        if (!c.accepted) {
            EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "12");
            EXPECT_EQ(bound(), "12");
            EXPECT_EQ(notes.count(NotificationName::DidPaymentFormValidationRequired), 0u);
        } else {
            EXPECT_EQ(bound(), "12" + c.typed);  // left to the text-field handler, which applied it
        }
    }
}

TEST_F(SecurityCode, MaximumThreeRefusesTheFourthDigit) {
    auto renderer = make();
    // The characters arrive one after another. The first three are kept and the fourth is refused
    // on its own, which leaves "123" in the field and in the payment data.
    driver.type(*parts(*renderer).txtElement(), "1234");
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "123");
    EXPECT_EQ(bound(), "123");
    EXPECT_TRUE(parts(*renderer).txtElement()->isSecureTextEntry());
    EXPECT_EQ(parts(*renderer).txtElement()->keyboardType(), plat::ui::KeyboardType::numberPad);
    EXPECT_EQ(parts(*renderer).txtElement()->accessibilityIdentifier(), "CVV Field");
}

TEST_F(SecurityCode, HelpButtonAndItsTouchAreaBothOpenTheHelp) {
    auto renderer = make();
    auto view = renderer->getView();
    ASSERT_EQ(view->subviews().size(), 3u);
    // The touch area is a separate button behind the visible one in the subview order. Both must
    // have the same action, so that touching beside the small "?" works as well.
    auto* button = dynamic_cast<plat::ui::Button*>(view->subviews()[1].get());
    auto* area = dynamic_cast<plat::ui::Button*>(view->subviews()[2].get());
    ASSERT_TRUE(button && area);
    EXPECT_EQ(button->title(), "?");
    EXPECT_EQ(button->layer().cornerRadius, 7.5);
    for (auto* b : {button, area}) {
        // A fresh recorder for each button, so the count of 1 belongs to that button's own touch.
        plat::NotificationRecorder notes;
        b->sendActions(plat::ui::kTouchUpInside);
        EXPECT_EQ(notes.count(NotificationName::DidHideKeyboardRequired), 1u);
        auto autoFocus = notes.last(NotificationName::DidChangeAutoFocusCapabilityRequired);
        ASSERT_TRUE(autoFocus);
        // Automatic focus is switched off while the help opens; otherwise a field could take the
        // focus again and bring back the keyboard that was just hidden.
        EXPECT_EQ(readIsAutoFocusEnabled(*autoFocus), false);
    }
    // Closing the help gives the focus back to this field, so the user can go on typing where the
    // help was asked for.
    renderer->didHelperClosed();
    EXPECT_TRUE(parts(*renderer).txtElement()->isFirstResponder());
}

TEST_F(SecurityCode, HelpContentFollowsTheBrand) {
    struct Case {
        std::string cardName;
        bool amex;
    };
    // The brand name is compared in full and without regard to case. "amex" gets the Amex help,
    // while "AMEX_HSBC" does not, although it begins the same way. Unknown and empty names fall
    // back to the general text.
    const Case cases[] = {{"AMEX", true},  {"amex", true},     {"Amex", true}, {"AMEX_HSBC", false},
                          {"VISA", false}, {"DEFAULT", false}, {"", false}};
    for (double width : {375.0, 320.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cardName);
            auto view = CVVHelperView::make(c.cardName, width);
            auto label = parts(*view).lbHelpMessage();
            auto picture = parts(*view).imgHelpImage();
            ASSERT_TRUE(label && picture);
            EXPECT_EQ(label->text(), c.amex ? kLangCVVHelperAmexText() : kLangCVVHelperText());
            ASSERT_TRUE(picture->image());
            EXPECT_EQ(picture->image()->name(), c.amex ? "ImgCVVHelpAmex" : "ImgCVVHelp");
            // Measures the text the way the view has to: 30 narrower than the screen, so 345 for a
            // width of 375, with a height limit so large that only the width causes wrapping.
            const double text =
                plat::ui::boundingRect(*label->text(), {width - 30, 1e9}, label->effectiveFont()).height();
            EXPECT_EQ(parts(*view).nslcMessageHeight()->constant, text);
            // The container height is derived from its content. With a message 40 high and a
            // picture 100 high it would be 40 + 100 + 30 = 170, so a longer text must raise both
            // constants together.
            EXPECT_EQ(parts(*view).nslcContainerViewHeigth()->constant,
                      text + parts(*view).nslcImageViewHeigth()->constant + 30);
        }
    }
    // Narrower screen, same text: taller.
    EXPECT_GT(parts(*CVVHelperView::make("VISA", 200)).nslcMessageHeight()->constant,
              parts(*CVVHelperView::make("VISA", 375)).nslcMessageHeight()->constant);
}

}  // namespace
}  // namespace vemo
