// The payment-method selector in a real window, played by real X clicks (XTest): going back to it
// from a category's form, and what counts as a click on its tiles.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "tests/display/CardFormFixture.h"
#include "tests/support/PaymentSelectorTestAccess.h"

namespace vemo::test {
namespace {

using namespace cardform;

// Two categories and no saved card: the selector opens first.
class SelectorWindowTest : public CardFormTest {
protected:
    bool startsOnTheSelector() const override { return true; }
    std::string dnaJson() const override {
        return testing::editedDna("full.json", [](plat::Dict& dna) { dna.erase("tokens"); });
    }
    // The tile of the category named `name` on the selector shown, or null.
    Button* tile(const std::string& name) {
        auto* screen = player.selector();
        if (!screen) return nullptr;
        const auto& categories = parts(*screen).categoryList();
        for (size_t index = 0; index < categories.size(); ++index)
            if (categories[index]->name == name)
                return dynamic_cast<Button*>(screen->view()->viewWithTag(screen->kCategoryButtonTag + int(index)));
        return nullptr;
    }
    // The selector shown and drawn: its heading, its ✕ and the tile of `name` have a place in the
    // window, and the window drew a frame since.
    bool selectorDrawn(const std::string& name) {
        return settle([&] {
            Display::syncNow();
            auto* screen = player.selector();
            if (!screen || player.form() || !tile(name)) return false;
            auto heading = parts(*screen).lbOthersPaymentModes();
            auto cancel = parts(*screen).btnCancelPaymentSelector();
            return heading && cancel && Display::drawnRect(*heading) && Display::drawnRect(*cancel) &&
                   Display::drawnRect(*tile(name));
        });
    }
    bool formShown() {
        return settle([&] {
            Display::syncNow();
            auto* form = player.form();
            View* quit = form ? driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId) : nullptr;
            return quit && Display::drawnRect(*quit).has_value();
        });
    }
};

// Selector, a category, the form's ✕: the selector comes back whole (heading, tiles and ✕ drawn
// with their ink) and takes clicks again; twice in a row.
TEST_F(SelectorWindowTest, GoingBackFromACategorysFormShowsAWorkingSelector) {
    ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector at first";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        input->click(*tile("creditCards"));
        ASSERT_TRUE(formShown()) << "the category's form opens";
        input->click(*driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId));
        ASSERT_TRUE(selectorDrawn("creditCards")) << "the selector comes back";
        const Pixels shot = nextFrame(*window);
        auto* screen = player.selector();
        const auto inked = [&](View& view) {
            const Rect drawn = Display::drawnRect(view).value_or(Rect{});
            return inkIn(shot, drawn, 0.2);
        };
        EXPECT_GT(inked(*parts(*screen).lbOthersPaymentModes()), 30) << "the heading's text is drawn";
        EXPECT_GT(inked(*parts(*screen).btnCancelPaymentSelector()), 10) << "the ✕ is drawn";
        EXPECT_GT(inked(*tile("creditCards")), 100) << "the tile's picture and text are drawn";
        EXPECT_EQ(callbacks.total(), 0u) << "the payment goes on";
    }
    // And a click on a tile still opens its form.
    input->click(*tile("debitCards"));
    EXPECT_TRUE(formShown()) << "the selector took the click";
}

}  // namespace
}  // namespace vemo::test
