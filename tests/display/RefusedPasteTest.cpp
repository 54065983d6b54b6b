// A paste into the card number that holds more than a number, from another program's clipboard
// with Ctrl+V (real X input, XTest, in a GTK host's loop): the number stays as it was and the
// field's own error, "Invalid card number", is drawn under it, as the expiry does for a date it
// cannot read.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/ErrorTextField.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/OtherProgramClipboard.h"

namespace vemo::test {
namespace {

using namespace cardform;

// The parameter is the text the other program's clipboard holds.
class RefusedPasteTest : public TestModeCardFormTest, public ::testing::WithParamInterface<const char*> {};

// First a whole number pasted from the other program (so that its clipboard is seen to reach the
// field), then the parameter's text pasted behind it: refused, with the error drawn.
TEST_P(RefusedPasteTest, ThePasteIsRefusedWithTheNumbersError) {
    auto* number = dynamic_cast<ErrorTextField*>(cardNumber);
    ASSERT_NE(number, nullptr);
    HostLoop host;
    ASSERT_TRUE(clickShown(*input, *number, *window));
    ASSERT_TRUE(waitForDisplay([&] { return Responder::current() == number; }, 10)) << "the number does not edit";
    {
        OtherProgramClipboard whole("4000 1200 0000 0016");
        ASSERT_TRUE(whole.owned());
        input->keys("ctrl+v");
        ASSERT_TRUE(waitForDisplay([&] { return number->textOrEmpty() == "4000 1200 0000 0016"; }, 10))
            << "the number shows \"" << number->textOrEmpty() << "\"";
    }
    ASSERT_EQ(Responder::current(), number);
    ASSERT_FALSE(number->isErrorRevealed()) << number->errorText().value_or("");

    OtherProgramClipboard otherProgram(GetParam());
    ASSERT_TRUE(otherProgram.owned());
    input->keys("ctrl+v");
    std::optional<Rect> error;
    EXPECT_TRUE(waitForDisplay(
        [&] {
            error = Display::drawnRect(number->errorLabel());
            return number->isErrorRevealed() && error && error->height() > 0;
        },
        10))
        << "no error under the number: " << (number->isErrorRevealed() ? "revealed, " : "not revealed, ")
        << number->errorText().value_or("(no text)") << ", the number shows \"" << number->textOrEmpty() << "\"";
    EXPECT_EQ(number->errorText(), kLangInvalidCardError());
    if (error) {
        EXPECT_GT(inkIn(nextFrame(*window), *error), 30) << "no error text drawn at " << show(*error);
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
