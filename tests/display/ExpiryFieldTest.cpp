// The card form's expiry date in a real window, played by real X input (XTest): its month-and-year
// keyboard opened again after a date was chosen, and the date typed on the computer's keyboard.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Model/Payment.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/display/CardFormFixture.h"

namespace vemo::test {
namespace {

using namespace cardform;

class ExpiryFieldTest : public CardFormTest {
protected:
    // The expiry field once the card number is accepted, and its keyboard.
    bool findExpiry() {
        if (!acceptCardNumber()) return false;
        expiry = driver.findAs<TextField>("expiryDate");
        keyboard = expiry ? dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get()) : nullptr;
        return keyboard != nullptr;
    }
    // The year row of `year` once the keyboard shows it in the window, or null.
    TableViewCell* shownYearRow(const std::string& year) {
        auto table = keyboard->tbYears();
        for (IndexPath path : table->indexPathsForVisibleRows())
            if (auto cell = table->cellForRow(path);
                cell && cell->accessibilityIdentifier() == AccessibilityIdentifiersConstant::expiryYearRowId(year) &&
                Display::drawnRect(*cell).has_value())
                return cell.get();
        return nullptr;
    }
    // The field edits with its keyboard up and laid out across the window's bottom: twelve month
    // keys side by side inside the window, the year rows drawn. A failure says what is wrong.
    bool keyboardLaidOut(const std::string& year) {
        const bool up = waitForDisplay([&] { return Responder::current() == expiry && shownYearRow(year) != nullptr; });
        if (!up) {
            ADD_FAILURE() << "the field does not edit with its keyboard up";
            return false;
        }
        const Rect windowRect{{0, 0}, window->frame().size};
        std::vector<Rect> keys;
        for (int tag = 101; tag <= 112; ++tag) {
            const Rect drawn = Display::drawnRect(*keyboard->monthButton(tag)).value_or(Rect{});
            if (drawn.width() < 20 || drawn.height() < 20 || !inside(drawn, windowRect)) {
                ADD_FAILURE() << "month " << tag - 100 << " is drawn at " << show(drawn);
                return false;
            }
            for (const Rect& other : keys)
                if (overlap(other, drawn)) {
                    ADD_FAILURE() << "month " << tag - 100 << " at " << show(drawn) << " lies over " << show(other);
                    return false;
                }
            keys.push_back(drawn);
        }
        return true;
    }
    // What the field's editing widget shows (the toolkit's text under the field's middle).
    std::string shownText() {
        const Rect field = placed(*expiry);
        GtkWidget* root = GTK_WIDGET(Display::nativeWindow(*window));
        for (GtkWidget* text : widgetsUnder(root, [](GtkWidget* w) { return GTK_IS_TEXT(w); })) {
            graphene_rect_t bounds;
            if (gtk_widget_get_mapped(text) && gtk_widget_compute_bounds(text, root, &bounds) &&
                bounds.origin.x <= field.midX() && field.midX() <= bounds.origin.x + bounds.size.width &&
                bounds.origin.y <= field.midY() && field.midY() <= bounds.origin.y + bounds.size.height)
                return gtk_editable_get_text(GTK_EDITABLE(text));
        }
        return "(no text widget)";
    }

    TextField* expiry = nullptr;
    ExpiryDateKeyboard* keyboard = nullptr;
};

// A date chosen, the field clicked once again: the keyboard opens laid out as the first time and
// a click on another year changes only the year (then on another month, only the month).
TEST_F(ExpiryFieldTest, TheKeyboardOpenedAgainIsLaidOutAndTakesClicksOnYears) {
    ASSERT_TRUE(findExpiry());
    const std::vector<std::string>& years = keyboard->yearsList();
    ASSERT_GE(years.size(), 5u);
    if (Responder::current() != expiry) {
        ASSERT_TRUE(clickShown(*input, *expiry, *window));
    }
    ASSERT_TRUE(keyboardLaidOut(years[2]));
    ASSERT_TRUE(clickShown(*input, *keyboard->monthButton(111), *window));
    ASSERT_TRUE(settle([&] { return expiry->textOrEmpty().rfind("11/", 0) == 0; }));
    ASSERT_TRUE(clickShown(*input, *shownYearRow(years[2]), *window));
    // A whole date ends the editing: the focus moves on.
    ASSERT_TRUE(settle([&] { return expiry->textOrEmpty() == "11/" + years[2] && Responder::current() != expiry; }))
        << "the field shows \"" << expiry->textOrEmpty() << "\"";

    struct Round {
        const char* what;
        std::string pick;  // a year, or a month button's title
        std::string shown;
    };
    const Round rounds[] = {
        {"another year", years[4], "11/" + years[4]},
        {"another month", "03", "03/" + years[4]},
        {"the year again", years[3], "03/" + years[3]},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        ASSERT_TRUE(waitForDisplay([&] { return Responder::current() != expiry; }));
        ASSERT_TRUE(clickShown(*input, *expiry, *window));  // once
        ASSERT_TRUE(keyboardLaidOut(round.pick.size() == 4 ? round.pick : years[0]));
        View* pick = round.pick.size() == 4 ? static_cast<View*>(shownYearRow(round.pick))
                                            : keyboard->monthButton(100 + std::stoi(round.pick));
        ASSERT_NE(pick, nullptr);
        ASSERT_TRUE(clickShown(*input, *pick, *window));
        EXPECT_TRUE(settle([&] { return expiry->textOrEmpty() == round.shown; }))
            << "the field shows \"" << expiry->textOrEmpty() << "\"";
    }
}

// On a computer's keyboard digits set the month and the year; the toolkit's widget shows what the
// field holds at every step; Backspace takes digits away; letters change nothing.
TEST_F(ExpiryFieldTest, DigitsTypedSetTheMonthAndYearAndBackspaceTakesThemAway) {
    ASSERT_TRUE(findExpiry());
    const std::string year = keyboard->yearsList().at(3);
    if (Responder::current() != expiry) {
        ASSERT_TRUE(clickShown(*input, *expiry, *window));
    }
    ASSERT_TRUE(settle([&] { return Responder::current() == expiry && expiry->textOrEmpty() == "MM/YYYY"; }));
    struct Step {
        std::string keys;  // typed, or an xdotool key name
        bool typed;
        std::string shown;
    };
    const std::vector<Step> steps = {
        {"1", true, "1/YYYY"},           {"2", true, "12/YYYY"},
        {"BackSpace", false, "1/YYYY"},  {"/", true, "01/YYYY"},
        {"x", true, "01/YYYY"},          {"BackSpace", false, "0/YYYY"},
        {"BackSpace", false, "MM/YYYY"}, {"12/" + year.substr(2), true, "12/" + year},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        if (step.typed)
            input->type(step.keys);
        else
            input->keys(step.keys);
        EXPECT_TRUE(waitForDisplay([&] { return expiry->textOrEmpty() == step.shown && shownText() == step.shown; }))
            << "the field holds \"" << expiry->textOrEmpty() << "\" and shows \"" << shownText() << "\"";
        EXPECT_EQ(player.form()->paymentData()->paymentInfoDict["expiryDate"], step.shown) << "what the field binds";
    }
    // The whole date ends the editing as a pick does, with no error.
    EXPECT_TRUE(settle([&] { return Responder::current() != expiry; }));
    EXPECT_FALSE(player.fieldInError("expiryDate"));
}

}  // namespace
}  // namespace vemo::test
