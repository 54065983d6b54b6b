// The keyboard's focus ring on the card number's brand logo, played by a person on a small phone in
// a real window (XTest): "Credit cards" chosen on the selector, a MAESTRO number typed and accepted
// with Enter (the category refuses it: its refusal shows under the number), then Tab pressed until
// the logo holds the focus. Read back from the window's pixels: the ring drawn (the pixels in the
// system's tint that the focus brought) stays off the refusal's ink, in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/layout/DisplayMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/ImageView.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/display/CardFormFixture.h"

namespace vemo::test {
namespace {

using namespace cardform;

// Closer than this to a colour (largest channel difference) is that colour, anti-aliased edges
// left out.
constexpr double kSameColour = 0.2;

// The smallest rectangle holding the pixels of `within` for which `inked` holds, or nothing.
template <class Inked> std::optional<Rect> inkBounds(const Rect& within, Inked inked) {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int y = int(std::floor(within.minY())); y < int(std::ceil(within.maxY())); ++y)
        for (int x = int(std::floor(within.minX())); x < int(std::ceil(within.maxX())); ++x)
            if (inked(x, y)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
    if (right <= left) return std::nullopt;
    return Rect(left, top, right - left, bottom - top);
}

class LogoFocusRingTest : public SettingCardFormTest {
protected:
    bool startsOnTheSelector() const override { return true; }
    std::string dnaJson() const override {
        // five-cards.json: "creditCards" lists VISA, MASTERCARD and AMEX, not MAESTRO.
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) { dna.erase("tokens"); });
    }
};

TEST_P(LogoFocusRingTest, TheLogosFocusRingStaysOffTheRefusalUnderTheNumber) {
    ASSERT_TRUE(atTheSettingsSize());
    ErrorTextField* number = openCategoryForm("creditCards");
    ASSERT_NE(number, nullptr);
    input->click(*number);
    ASSERT_TRUE(settle([&] { return Responder::current() == number; })) << "the number did not take the focus";
    input->type("6759120000000000018");  // MAESTRO
    ASSERT_TRUE(settle([&] { return number->textOrEmpty() == "6759 1200 0000 0000018"; }))
        << "the field shows \"" << number->textOrEmpty() << "\"";
    input->keys("Return");
    ImageView* logo = nullptr;
    ASSERT_TRUE(waitForDisplay([&] {
        logo = dynamic_cast<ImageView*>(driver.find(AccessibilityIdentifiersConstant::imgActiveCardLogoId));
        return Responder::current() != number && number->isErrorRevealed() &&
               number->errorText().value_or("") == kLangCardNotSupportedByMerchantText() &&
               Display::drawnRect(number->errorLabel()) && logo && Display::drawnRect(*logo);
    })) << "no refusal under the number, or no logo: "
        << number->errorText().value_or("(no error)");

    // The refusal's ink, read before the logo has the focus.
    const Rect label = Display::drawnRect(number->errorLabel()).value_or(Rect{});
    const Pixels before = nextFrame(*window);
    const auto refusal =
        inkBounds(label, [&](int x, int y) { return distance(before.at(x, y), Color::white()) > 0.35; });
    ASSERT_TRUE(refusal) << "the refusal is not drawn in " << show(label);

    ASSERT_TRUE(tabTo(*logo));
    const Pixels after = nextFrame(*window);
    const Color tint = plat::layout::metrics::kSystemTint;
    const auto isRing = [&](int x, int y) {
        return distance(after.at(x, y), tint) < kSameColour && distance(before.at(x, y), tint) >= kSameColour;
    };
    const Rect logoAt = Display::drawnRect(*logo).value_or(Rect{});
    const Rect around(logoAt.minX() - 12, logoAt.minY() - 12, logoAt.width() + 24, logoAt.height() + 24);
    const auto ring = inkBounds(around, isRing);
    ASSERT_TRUE(ring) << "no focus ring drawn around the logo at " << show(logoAt);
    const auto covered = inkBounds(*refusal, isRing);
    EXPECT_FALSE(covered) << "the focus ring " << show(*ring) << " covers " << show(covered.value_or(Rect{}))
                          << " of the refusal's ink " << show(*refusal);
}

INSTANTIATE_TEST_SUITE_P(SmallPhone, LogoFocusRingTest,
                         ::testing::Values(LayoutSetting{320, 568, "en"}, LayoutSetting{320, 568, "es"},
                                           LayoutSetting{320, 568, "fr"}),
                         settingName);

}  // namespace
}  // namespace vemo::test
