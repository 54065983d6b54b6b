// A card form with every kind of field the library renders (card number, expiry, security code,
// holder's name and e-mail, a document-type list and the document's number, an installments list,
// the save-card switch) on the smallest phones, 320×568 and 375×667, in English, Spanish and
// French: a person fills it and pays by real input, turning the wheel to what lies past the
// window's edge; the server refuses the payment, the form's message is brought into view, the
// security code it emptied, out of sight, takes the code typed next and comes into view with it,
// and the quit button, reached as well, ends the payment.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/MessageView.h"
#include "tests/description/DnaFixtures.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/PaymentRestart.h"
#include "tests/flow/PaymentFixture.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/TextParts.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;
using Ids = AccessibilityIdentifiersConstant;

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5 && inner.minY() >= outer.minY() - 0.5 &&
           inner.maxX() <= outer.maxX() + 0.5 && inner.maxY() <= outer.maxY() + 0.5;
}

// The first switch shown under `view`.
Switch* findSwitch(View& view) {
    if (view.isHidden() || view.alpha() < 0.01) return nullptr;
    if (auto* found = dynamic_cast<Switch*>(&view)) return found;
    for (const auto& sub : view.subviews())
        if (Switch* found = findSwitch(*sub)) return found;
    return nullptr;
}

// Every field kind shown at once: the shop's description with its saved cards and categories left
// out (so the card form opens), the e-mail and the identity document shown, and each card's
// installments as the server writes them (count, amount, interest flag).
std::string everyFieldKind() {
    return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
        dna.erase("tokens");
        dna.erase("categories");
        for (auto& [name, card] : testing::dictAt(dna, "cards")) {
            if (!card.asDict()) continue;
            plat::Dict& fields = testing::dictAt(*card.asDict(), "fields");
            if (name == "DEFAULT")
                for (const char* hidden : {"cardHolderMail", "identityDocumentType", "identityDocumentNumber"})
                    testing::dictAt(fields, hidden)["hidden"] = plat::Any(false);
            if (!fields.count("installmentNumber")) continue;
            plat::Dict& installments = testing::dictAt(fields, "installmentNumber");
            installments["hidden"] = plat::Any(false);
            installments["values"] = plat::Any(
                plat::Dict{{"-1", plat::Any(":::")}, {"3", plat::Any("3:83330:0::")}, {"6", plat::Any("6:41665:0::")}});
        }
    });
}

class ReachableFormTest : public PaymentFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        env->locale().setPreferredLanguages({GetParam()});
    }
    void TearDown() override {
        input.reset();
        display_.reset();
        PaymentFixture::TearDown();
    }
    // The window at `size`, shown, and a payment started on it that the server refuses.
    bool open(Size size) {
        return restartPaymentAt(size, display_, input, *window, *app->view(), [&] {
            const std::string formToken = startOnCardForm(everyFieldKind());
            sim_->script(formToken, {sim::SimOutcome::refused("PSP_610", "This card is not supported")});
            return player.form() != nullptr;
        });
    }
    // The part of the window where the form's content shows: its scroll view, above the keyboard.
    Rect visiblePart() const {
        auto scroll = player.form()->scrollView();
        Rect part = placed(*scroll);
        if (Keyboard::isVisible())
            part.size.height = std::max(0.0, std::min(part.maxY(), Keyboard::frame().minY()) - part.minY());
        return part;
    }
    // Turns the wheel over the form, as a person scrolls, until `view` shows whole in a frame the
    // window drew (the toolkit's widgets, such as the fields' text widgets, move to their new place
    // at the next frame: a click before it can land on a field that was there); false when it never
    // does.
    bool reach(const View& view) {
        std::optional<unsigned long long> framesWhenWithin;
        const bool reached = waitForDisplay([&] {
            const auto drawn = Display::drawnRect(view);
            const Rect part = visiblePart();
            if (!drawn) return false;
            if (within(*drawn, part)) {
                if (!framesWhenWithin) {
                    framesWhenWithin = Display::framesDrawn(*window);
                    gtk_widget_queue_draw(
                        gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(*window))));
                }
                return Display::framesDrawn(*window) > *framesWhenWithin;
            }
            framesWhenWithin.reset();
            input->wheel({part.midX(), part.minY() + 20}, drawn->maxY() > part.maxY() ? 5 : 4);
            return false;
        });
        if (reached) return true;
        return fails(view.className() + " \"" + view.accessibilityIdentifier() + "\" stays at " +
                     show(Display::drawnRect(view).value_or(Rect{})) + ", the form shows " + show(visiblePart()));
    }
    // Runs the toolkit, moving the test clock on a little each time (a list's entrance and exit are
    // animated on it), until `done`.
    bool settleAdvancing(const std::function<bool()>& done) {
        return settle([&] {
            if (done()) return true;
            advance(0.05);
            return false;
        });
    }
    static bool fails(const std::string& why) {
        ADD_FAILURE() << why;
        return false;
    }
    bool reachAndClick(const View& view) {
        if (!reach(view)) return false;
        const Rect drawn = *Display::drawnRect(view);
        input->click({drawn.midX(), drawn.midY()});
        return true;
    }
    // Reaches the field, clicks it and types `text`; true once the field edits and shows text.
    bool fill(const std::string& id, const std::string& text) {
        auto* field = driver.findAs<TextField>(id);
        if (!field || !reachAndClick(*field)) return false;
        if (!settle([&] { return Responder::current() == field; })) {
            const Rect drawn = *Display::drawnRect(*field);
            const View* hit = window->hitTest({drawn.midX(), drawn.midY()}, nullptr);
            return fails("the " + id + " field at " + show(drawn) + " does not edit after a click; it is under " +
                         (hit ? hit->className() + " \"" + hit->accessibilityIdentifier() + "\"" : "nothing"));
        }
        input->type(text);
        if (settle([&] { return field->textOrEmpty().size() >= text.size() - 1; })) return true;
        return fails("the " + id + " field shows \"" + field->textOrEmpty() + "\"");
    }
    // Opens the list of the field `id` by its button and clicks its second row.
    bool choose(const std::string& id) {
        auto* field = driver.findAs<TextField>(id);
        auto* opener = field ? field->viewWithTag(DropDownRenderer::kDropDownTag) : nullptr;
        if (!opener) return fails("the " + id + " field has no list button; fields: " + joined(player.fieldNames()));
        if (!reachAndClick(*opener)) return fails("the " + id + " list button was not reached");
        if (!settleAdvancing([&] { return DropDownZQ::visibleDropDown() != nullptr; }))
            return fails("the " + id + " list did not open");
        auto list = DropDownZQ::visibleDropDown();
        Ref<TableViewCell> row;
        if (!waitForDisplay([&] {
                row = parts(*list).tableView().cellForRow({0, 1});
                return row != nullptr;
            }))
            return fails("the " + id + " list has no second row");
        // Clicked where a frame showed it.
        const auto shown = drawnSteady(*row, *window);
        if (!shown) return fails("the " + id + " list shows no second row");
        const Rect drawn = *shown;
        input->click({drawn.midX(), drawn.midY()});
        if (!settleAdvancing([&] { return !field->textOrEmpty().empty() && DropDownZQ::visibleDropDown() == nullptr; }))
            return fails("the click at " + show(drawn) + " chose nothing in the " + id + " list");
        return true;
    }
    // Puts the keyboard away (its bar's Close) while a field edits.
    bool closeKeyboard() {
        if (!Responder::current()) return true;
        input->keys("Escape");
        return settle([&] { return Responder::current() == nullptr; });
    }

    std::optional<DisplayScope> display_;
    std::optional<XInput> input;
};

TEST_P(ReachableFormTest, EveryFieldPayAndTheRefusalAreReachedByRealInput) {
    for (const Size size : {Size{320, 568}, Size{375, 667}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        const size_t endedBefore = callbacks.total();
        const size_t requestsBefore = sim_->processPaymentRequests().size();
        ASSERT_TRUE(open(size));
        // The card number, accepted with Enter; the card's fields then show.
        ASSERT_TRUE(fill(Ids::cardNumberField, "4111111111111111"));
        input->keys("Return");
        ASSERT_TRUE(settle([&] { return driver.find("identityDocumentNumber") != nullptr; }))
            << "the card's fields did not show";
        // The expiry on its keyboard: a month key, then a year's row.
        auto* expiry = driver.findAs<TextField>("expiryDate");
        ASSERT_NE(expiry, nullptr);
        ASSERT_TRUE(reachAndClick(*expiry));
        ASSERT_TRUE(settle([&] { return Responder::current() == expiry && Keyboard::isVisible(); }));
        auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get());
        ASSERT_NE(keyboard, nullptr);
        const auto month = drawnSteady(*keyboard->monthButton(112), *window);
        ASSERT_TRUE(month) << "the month keys are not shown";
        input->click({month->midX(), month->midY()});
        ASSERT_TRUE(settle([&] { return expiry->textOrEmpty().rfind("12/", 0) == 0; }));
        auto years = keyboard->tbYears();
        ASSERT_TRUE(years);
        Ref<TableViewCell> year;
        ASSERT_TRUE(settle([&] { return (year = years->cellForRow({0, 2})) != nullptr; }));
        const auto yearShown = drawnSteady(*year, *window);
        ASSERT_TRUE(yearShown) << "the year rows are not shown";
        input->click({yearShown->midX(), yearShown->midY()});
        ASSERT_TRUE(settle([&] { return expiry->textOrEmpty().size() == 7; })) << expiry->textOrEmpty();
        // The other fields, each reached by the wheel where it lies past the window's edge.
        ASSERT_TRUE(fill(Ids::cvvField, "123"));
        ASSERT_TRUE(fill("cardHolderName", "Jane Doe"));
        ASSERT_TRUE(fill("cardHolderMail", "jane@example.com"));
        ASSERT_TRUE(fill("identityDocumentNumber", "12345678"));
        ASSERT_TRUE(closeKeyboard());
        ASSERT_TRUE(choose("identityDocumentType"));
        ASSERT_TRUE(choose("installmentNumber"));
        ASSERT_TRUE(closeKeyboard());
        Switch* save = findSwitch(*player.form()->view());
        ASSERT_NE(save, nullptr);
        const bool wasOn = save->isOn();
        ASSERT_TRUE(reachAndClick(*save));
        ASSERT_TRUE(settle([&] { return save->isOn() != wasOn; }))
            << "the save-card switch at " << show(*Display::drawnRect(*save)) << " did not flip";

        // Pay: refused; the message is brought into view whole.
        auto* pay = driver.findAs<Button>(Ids::payBtn);
        ASSERT_NE(pay, nullptr);
        ASSERT_TRUE(reachAndClick(*pay));
        ASSERT_TRUE(settle([&] { return player.message().has_value() || callbacks.total() > endedBefore; }, 30));
        ASSERT_TRUE(player.message().has_value()) << "no refusal shown";
        // The banner's box (the banner view itself is an empty anchor its box hangs from).
        View* banner = player.form()->messageView()->containerView();
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(waitForDisplay([&] {
            const auto drawn = Display::drawnRect(*banner);
            return drawn && within(*drawn, visiblePart());
        })) << "the message lies at "
            << show(Display::drawnRect(*banner).value_or(Rect{})) << ", the form shows " << show(visiblePart());
        // The focus is in the security code the refusal emptied, out of sight above the message:
        // the first digit typed goes there and brings it into view, the others follow.
        auto* code = driver.findAs<TextField>(Ids::cvvField);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(Responder::current(), code) << "the focus is not in the emptied security code";
        input->type("1");
        EXPECT_TRUE(waitForDisplay([&] {
            const auto drawn = Display::drawnRect(*code);
            return code->textOrEmpty() == "1" && drawn && within(*drawn, visiblePart());
        })) << "the security code holds "
            << code->textOrEmpty().size() << " digits at " << show(Display::drawnRect(*code).value_or(Rect{}))
            << ", the form shows " << show(visiblePart());
        input->type("23");
        EXPECT_TRUE(settle([&] { return code->textOrEmpty() == "123"; }))
            << "the security code holds " << code->textOrEmpty().size() << " digits";

        // The payment is left there: the quit button ends it.
        auto* quit = driver.findAs<Button>(Ids::btnQuitPaymentId);
        ASSERT_NE(quit, nullptr);
        input->click(*quit);
        ASSERT_TRUE(settle([&] { return callbacks.total() > endedBefore; }, 30));
        EXPECT_EQ(sim_->processPaymentRequests().size(), requestsBefore + 1) << "one payment request sent";
        ASSERT_TRUE(settle([&] { return player.form() == nullptr; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReachableFormTest, ::testing::Values("en", "es", "fr"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                             return std::string(language.param);
                         });

}  // namespace
}  // namespace vemo::test
