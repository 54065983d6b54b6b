// A paste into the card number that holds more than a number, from another program's clipboard
// with Ctrl+V (real X input, XTest; the platform's loop runs the library): the number stays as it was and the
// field's own error, "Invalid card number", is drawn under it, as the expiry does for a date it
// cannot read.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/ErrorTextField.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/HostLoopSteps.h"
#include "tests/display/XClipboardOwner.h"

namespace vemo::test {
namespace {

using namespace cardform;

// The shop's test mode on the card form alone (no saved card, no category). The parameter is the
// text the other program's clipboard holds.
class RefusedPasteTest : public CardFormTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna.erase("categories");
            dna["mode"] = plat::Any(std::string("TEST"));
        });
    }
};

// First a whole number pasted from the other program (so that its clipboard is seen to reach the
// field), then the parameter's text pasted behind it: refused, with the error drawn.
TEST_P(RefusedPasteTest, ThePasteIsRefusedWithTheNumbersError) {
    auto* number = dynamic_cast<ErrorTextField*>(cardNumber);
    ASSERT_NE(number, nullptr);
    XClipboardOwner otherProgram;
    ASSERT_TRUE(clickWhereShown(*input, *number, *window, platformWait));
    ASSERT_TRUE(settle([&] { return Responder::current() == number; })) << "the number does not edit";
    ASSERT_TRUE(otherProgram.own("4000 1200 0000 0016"));
    input->keys("ctrl+v");
    ASSERT_TRUE(settle([&] { return number->textOrEmpty() == "4000 1200 0000 0016"; }))
        << "the number shows \"" << number->textOrEmpty() << "\"";
    ASSERT_EQ(Responder::current(), number);
    ASSERT_FALSE(number->isErrorRevealed()) << number->errorText().value_or("");

    ASSERT_TRUE(otherProgram.own(GetParam()));
    input->keys("ctrl+v");
    std::optional<Rect> error;
    EXPECT_TRUE(settle([&] {
        error = Display::drawnRect(number->errorLabel());
        return number->isErrorRevealed() && error && error->height() > 0;
    })) << "no error under the number: "
        << (number->isErrorRevealed() ? "revealed, " : "not revealed, ") << number->errorText().value_or("(no text)")
        << ", the number shows \"" << number->textOrEmpty() << "\"";
    EXPECT_EQ(number->errorText(), kLangInvalidCardError());
    if (error) {
        EXPECT_GT(inkIn(pixelsOfANewFrame(*window, platformWait), *error), 30)
            << "no error text drawn at " << show(*error);
    }
    EXPECT_EQ(number->textOrEmpty(), "4000 1200 0000 0016");
    EXPECT_EQ(Responder::current(), number) << "the number no longer edits";
}

INSTANTIATE_TEST_SUITE_P(Pastes, RefusedPasteTest,
                         ::testing::Values("5200 1200 0000 0011 12/30 123", "Card: 5200120000000011"),
                         [](const ::testing::TestParamInfo<const char*>& pasted) {
                             return pasted.index == 0 ? std::string("NumberExpiryAndCode")
                                                      : std::string("WordBeforeTheNumber");
                         });

}  // namespace
}  // namespace vemo::test
