// The form's error banner in the payment's own window, against the simulator: after the server
// refused the payment the banner shows under Pay; a person who then clears the card number (a click
// in it, Ctrl+A, BackSpace, by real X input) sees the banner go, since it spoke of the card being
// changed; the payment is still open for another try. The refusal leaves the focus in the field it
// emptied, so the keys typed next fill it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/MessageView.h"
#include "tests/description/DnaFixtures.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/GtkPaymentFixture.h"
#include "tests/display/PresentationSupport.h"

namespace vemo::test {
namespace {

using plat::display::Display;

class ErrorBannerTest : public GtkPaymentFixture {};

TEST_F(ErrorBannerTest, ClearingTheCardNumberAfterARefusalTakesTheBannerAway) {
    GtkWindow* host = GTK_WINDOW(gtk_window_new());
    gtk_window_present(host);
    plat::ui::Window* window = payInItsWindow(host, {sim::SimOutcome::refused("ACQ_001", "Refused")});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runUntil([&] { return player.message().has_value() || outcomes.total() > 0; }, 30));
    ASSERT_TRUE(player.message().has_value()) << "no refusal shown";
    plat::Ref<plat::ui::View> box = player.form()->messageView()->containerView()->ref();
    ASSERT_TRUE(runUntil([&] { return Display::drawnRect(*box).has_value(); })) << "the banner was never drawn";

    auto* number = driver.findAs<plat::ui::TextField>(AccessibilityIdentifiersConstant::cardNumberField);
    ASSERT_NE(number, nullptr);
    ASSERT_FALSE(number->textOrEmpty().empty()) << "the refusal cleared the number already";
    input->click(*number);
    ASSERT_TRUE(runUntil([&] { return plat::ui::Responder::current() == number; }))
        << "the card number did not take the focus";
    input->keys("ctrl+a");
    input->keys("BackSpace");
    ASSERT_TRUE(runUntil([&] { return number->textOrEmpty().empty(); }))
        << "the field still shows \"" << number->textOrEmpty() << "\"";

    EXPECT_TRUE(runUntil([&] { return !player.message().has_value() && !Display::drawnRect(*box).has_value(); }))
        << "the banner \"" << player.message().value_or("") << "\" stays after the number was cleared";
    EXPECT_EQ(outcomes.total(), 0u) << "the payment ended";
    EXPECT_EQ(sim->processPaymentRequests().size(), 1u);

    // The person closes the window: the payment ends cancelled.
    input->requestClose();
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_009"});
    EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
    gtk_window_destroy(host);
}

// The shop's test mode, "Credit cards", its refused test card: the refusal empties the security
// code and marks it; the focus is there, and the code typed at once fills it.
TEST_F(ErrorBannerTest, AfterARefusalTheKeysTypedFillTheSecurityCodeAgain) {
    sim->answerShippedTestCards();
    PaymentFilling filling;
    filling.dnaJson =
        testing::editedDna("five-cards.json", [](plat::Dict& dna) { dna["mode"] = plat::Any(std::string("TEST")); });
    filling.category = "creditCards";
    filling.cardNumber = "5200120000000029";
    GtkWindow* host = GTK_WINDOW(gtk_window_new());
    gtk_window_present(host);
    plat::ui::Window* window = payInItsWindow(host, {}, filling);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runUntil([&] { return player.message().has_value() || outcomes.total() > 0; }, 30));
    ASSERT_NE(player.message().value_or("").find("(ACQ_001)"), std::string::npos) << player.message().value_or("");

    auto* code = driver.findAs<plat::ui::TextField>(AccessibilityIdentifiersConstant::cvvField);
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->textOrEmpty().empty()) << "the refusal left the security code filled";
    EXPECT_TRUE(runUntil([&] { return plat::ui::Responder::current() == code; }))
        << "the focus is in "
        << (plat::ui::Responder::current() ? plat::ui::Responder::current()->accessibilityIdentifier() : "no field");
    ASSERT_TRUE(drawnSteady(*code, *window)) << "the security code is not drawn";
    input->type("123");
    EXPECT_TRUE(runUntil([&] { return code->textOrEmpty() == "123"; }))
        << "the security code holds " << code->textOrEmpty().size() << " digits";

    input->requestClose();
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_009"});
    EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
    gtk_window_destroy(host);
}

}  // namespace
}  // namespace vemo::test
