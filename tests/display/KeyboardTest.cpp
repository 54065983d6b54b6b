// The keyboard alone in the library's windows, played by real X keys (XTest): Tab and Shift+Tab go
// round every control a pointer can use, in the screen's order, Enter and Space act on the one
// holding the focus as a click does, and a focus ring shows it (read back from the window's pixels).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/KeyboardFocus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/display/CardFormFixture.h"

namespace vemo::test {
namespace {

using namespace cardform;
using plat::display::screenOrder;

TEST(KeyboardOrderTest, ControlsAreMetRowByRowFromTheLeadingEdge) {
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        bool rightToLeft;
        std::vector<size_t> order;
    };
    const std::vector<Case> cases = {
        {"a column, listed out of order",
         {{20, 300, 300, 50}, {20, 100, 300, 40}, {20, 200, 300, 40}},
         false,
         {1, 2, 0}},
        // The header's ✕ is a little higher than the title beside it; the help button sits in the
        // middle of its field's height.
        {"rows with views of several heights",
         {{331, 20, 44, 44}, {20, 30, 200, 20}, {218, 220, 87, 20}, {50, 220, 108, 20}, {310, 223, 15, 15}},
         false,
         {1, 0, 3, 2, 4}},
        {"right to left",
         {{331, 20, 44, 44}, {20, 30, 200, 20}, {50, 220, 108, 20}, {218, 220, 87, 20}},
         true,
         {0, 1, 3, 2}},
        // A tall view beside two rows: each of them lies in the tall one's height, but the tall
        // one's middle lies in neither, so it does not draw both into one row.
        {"a tall view beside two rows", {{0, 0, 100, 300}, {120, 10, 100, 40}, {120, 200, 100, 40}}, false, {0, 1, 2}},
        {"tiles wrapping to a second row",
         {{10, 110, 100, 52}, {110, 110, 100, 52}, {210, 110, 100, 52}, {10, 162, 100, 52}},
         false,
         {0, 1, 2, 3}},
        {"nothing", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screenOrder(c.rects, c.rightToLeft), c.order);
    }
}

// Whether two rectangles lie in one row: each one's vertical middle within the other's height.
bool sameRow(const Rect& a, const Rect& b) {
    return a.midY() >= b.minY() && a.midY() <= b.maxY() && b.midY() >= a.minY() && b.midY() <= a.maxY();
}

// Pixels of the line of `rect`'s width, `above` points over its top, in the focus ring's colour.
double ringShare(const Pixels& pixels, const Rect& rect, double above) {
    const Color tint{0, 0.478, 1, 1};
    int ring = 0, all = 0;
    const int y = int(std::floor(rect.minY() - above));
    for (int x = int(rect.minX() + 8); x < int(rect.maxX() - 8); ++x, ++all)
        ring += distance(pixels.at(x, y), tint) < 0.2 ? 1 : 0;
    return all ? double(ring) / all : 0;
}

// The form with a list and the save-card switch (a suite of its own: one fixture class per suite).
class ListFormKeyboardTest : public ListCardFormTest {};

// With a valid card, the keyboard alone reaches every control of the form in the screen's order and
// acts on it as a click does: Enter opens the list, Tab reaches its rows and Enter picks one; Space
// flips the save-card switch; Tab from the last field reaches Pay, drawn with a focus ring, and
// Shift+Tab goes back; Enter on Pay pays.
TEST_F(ListFormKeyboardTest, EveryControlIsReachedInTheScreensOrderAndActsAsAClickDoes) {
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    TextField* documents = nullptr;
    ASSERT_TRUE(settle([&] { return (documents = driver.findAs<TextField>("identityDocumentType")) != nullptr; }));
    auto* expiry = driver.findAs<TextField>("expiryDate");
    auto* keyboard = expiry ? dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get()) : nullptr;
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(player.chooseExpiry(12, std::stoi(keyboard->yearsList().at(2))));
    ASSERT_TRUE(player.typeSecurityCode("123"));
    auto* holder = driver.findAs<TextField>("cardHolderName");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->becomeFirstResponder());
    driver.type(*holder, "Ann Lee");  // editing still: Tab leaves it
    // The list's stop: its arrow, which opens it as the overlay over its field does.
    auto* overlay = dynamic_cast<Button*>(documents->viewWithTag(DropDownRenderer::kDropDownTag));
    ASSERT_NE(overlay, nullptr);
    Button* opener = nullptr;
    Switch* save = nullptr;
    std::function<void(View&)> find = [&](View& v) {
        if (auto* s = dynamic_cast<Switch*>(&v); s && !save) save = s;
        if (auto* b = dynamic_cast<Button*>(&v);
            b && b != overlay && b->currentImage() && b->actions(kTouchUpInside) == overlay->actions(kTouchUpInside))
            opener = b;
        for (auto& sub : v.subviews()) find(*sub);
    };
    find(*window);
    ASSERT_NE(save, nullptr) << "the save-card switch";
    ASSERT_NE(opener, nullptr) << "the list's arrow";

    // The list: Enter opens it, Tab goes to its rows, Enter picks the row holding the focus.
    ASSERT_TRUE(tabTo(*opener));
    input->keys("Return");
    advance(1);  // the list's entrance
    ASSERT_TRUE(waitForDisplay([&] { return DropDownZQ::visibleDropDown() != nullptr; })) << "Enter opens the list";
    TableViewCell* row = nullptr;
    for (int i = 0; i < 4 && !row; ++i) row = dynamic_cast<TableViewCell*>(tab());
    ASSERT_NE(row, nullptr) << "Tab reaches the list's rows";
    row = dynamic_cast<TableViewCell*>(tab());
    ASSERT_NE(row, nullptr) << "Tab goes on to the next row";
    input->keys("Return");
    advance(1);
    ASSERT_TRUE(waitForDisplay([&] {
        return DropDownZQ::visibleDropDown() == nullptr && !documents->textOrEmpty().empty();
    })) << "Enter picks the row; the field shows \""
        << documents->textOrEmpty() << "\"";

    // The switch: Space flips it.
    ASSERT_TRUE(tabTo(*save));
    const bool wasOn = save->isOn();
    input->keys("space");
    ASSERT_TRUE(settle([&] { return save->isOn() != wasOn; })) << "Space flips the switch";

    // Pay: after the last field, reached by Tab; the ring shows round it while it holds the focus.
    auto* pay = driver.findAs<Button>(AccessibilityIdentifiersConstant::payBtn);
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(settle([&] { return !pay->isHidden() && pay->isEnabled(); })) << "the form is valid";
    TextField* lastField = nullptr;
    std::function<void(View&)> findLast = [&](View& v) {
        if (v.isHidden()) return;
        if (auto* f = dynamic_cast<TextField*>(&v);
            f && f->isEnabled() && f != documents && (!lastField || placed(*f).minY() > placed(*lastField).minY()))
            lastField = f;
        for (auto& sub : v.subviews()) findLast(*sub);
    };
    findLast(*window);
    ASSERT_NE(lastField, nullptr);
    ASSERT_TRUE(clickShown(*input, *lastField, *window));
    ASSERT_TRUE(settle([&] { return Responder::current() == lastField; }));
    for (int i = 0; i < 6 && keyboardFocus() != pay; ++i) {
        View* next = tab();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(dynamic_cast<TextField*>(next), nullptr) << "no field after the last one before Pay";
    }
    ASSERT_EQ(keyboardFocus(), pay) << "Tab from the last field reaches Pay";
    const Pixels ringed = nextFrame(*window);
    const std::vector<View*> round = tabRound();  // from Pay round to Pay
    ASSERT_EQ(keyboardFocus(), pay);
    EXPECT_GT(ringShare(ringed, placed(*pay), 3.5), 0.8) << "a focus ring over Pay";
    for (View* control :
         std::vector<View*>{opener, save, driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId)})
        EXPECT_NE(std::find(round.begin(), round.end(), control), round.end()) << control->className() << " is a stop";
    // The screen's order: rows from top to bottom, leading to trailing, one step back to the top.
    std::string met;
    int backwards = 0;
    for (size_t i = 0; i < round.size(); ++i) {
        const Rect a = placed(*round[i]), b = placed(*round[(i + 1) % round.size()]);
        met += round[i]->className() + " " + round[i]->accessibilityIdentifier() + show(a) + "; ";
        backwards += (sameRow(a, b) ? b.minX() < a.minX() : b.midY() < a.midY()) ? 1 : 0;
    }
    EXPECT_EQ(backwards, 1) << met;

    // Shift+Tab goes back to the stop before Pay, and the ring leaves Pay.
    EXPECT_EQ(tab(false), round.back());
    EXPECT_LT(ringShare(nextFrame(*window), placed(*pay), 3.5), 0.1) << "the ring is gone from Pay";

    // Enter on Pay pays, as a click does.
    ASSERT_TRUE(tabTo(*pay));
    const size_t requests = env->http().requestCount();
    input->keys("Return");
    EXPECT_TRUE(settle([&] { return env->http().requestCount() > requests; })) << "Enter on Pay sends the payment";
}

// The payment-method selector (categories and saved cards) opened before the card form.
class SelectorKeyboardTest : public CardFormTest {
protected:
    std::string dna() const override { return "five-cards.json"; }
    bool startsOnTheSelector() const override { return true; }
};

// Tab goes round the selector's tiles and its ✕ (Shift+Tab back), and Enter on a category's tile
// opens the card form as a click does.
TEST_F(SelectorKeyboardTest, TabReachesEveryTileAndEnterOpensTheCategory) {
    ASSERT_NE(player.selector(), nullptr);
    const std::vector<View*> round = tabRound();
    // The tiles' buttons are tagged from 500 (categories) and from 600 (saved cards).
    std::vector<Button*> categories, savedCards, others;
    for (View* stop : round)
        if (auto* button = dynamic_cast<Button*>(stop))
            (button->tag() >= 600 ? savedCards : button->tag() >= 500 ? categories : others).push_back(button);
    EXPECT_FALSE(savedCards.empty()) << "the saved cards' tiles";
    ASSERT_GE(categories.size(), 2u) << "the categories' tiles";
    EXPECT_EQ(others.size(), 1u) << "the ✕";
    EXPECT_EQ(tab(false), round.back()) << "Shift+Tab goes back";
    Button* credit = categories[1];
    ASSERT_TRUE(tabTo(*credit));
    EXPECT_GT(ringShare(nextFrame(*window), placed(*credit), 3.5), 0.8) << "a focus ring over the tile";
    input->keys("Return");
    ASSERT_TRUE(settle([&] { return player.form() != nullptr; })) << "Enter opens the category's card form";
}

}  // namespace
}  // namespace vemo::test
