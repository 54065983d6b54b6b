// Where the focus goes when a person leaves the card number with Enter or Tab, played by real X
// input (XTest) in a GTK host's loop: an empty number shows its error under the field, which keeps
// the focus and takes the digits typed next (never the window's ✕); a complete number goes on to
// the expiry, its end-of-editing check run once.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/testing/NotificationRecorder.h"
#include "platform/ui/ErrorTextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"
#include "tests/display/CardFormFixture.h"

namespace vemo::test {
namespace {

using namespace cardform;

// The parameter is the key that leaves the number ("Return", "Tab").
class FocusAfterReturnTest : public TestModeCardFormTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The number clicked where a frame shows it, until it edits.
    bool numberEdits() {
        return clickShown(*input, *cardNumber, *window) &&
               waitForDisplay([&] { return Responder::current() == cardNumber; }, 10);
    }
};

// Enter or Tab on the empty number: "Invalid card number" drawn under it, the number keeps the
// focus (the toolkit's too: the digits typed next reach it).
TEST_P(FocusAfterReturnTest, AnEmptyNumberKeepsTheFocusWithItsError) {
    auto* number = dynamic_cast<ErrorTextField*>(cardNumber);
    ASSERT_NE(number, nullptr);
    HostLoop host;
    ASSERT_TRUE(numberEdits()) << "the number does not edit";
    ASSERT_FALSE(number->isErrorRevealed()) << number->errorText().value_or("");
    input->keys(GetParam());
    std::optional<Rect> error;
    ASSERT_TRUE(waitForDisplay(
        [&] {
            error = Display::drawnRect(number->errorLabel());
            return number->isErrorRevealed() && error && error->height() > 0;
        },
        10))
        << "no error under the number; the focus went to " << nameOf(keyboardFocus());
    EXPECT_EQ(number->errorText(), kLangInvalidCardError());
    EXPECT_GT(inkIn(nextFrame(*window), *error), 30) << "the error's text is not drawn at " << show(*error);
    EXPECT_EQ(keyboardFocus(), number) << "the focus went to " << nameOf(keyboardFocus());
    input->type("4000");
    EXPECT_TRUE(waitForDisplay([&] { return number->textOrEmpty() == "4000"; }, 10))
        << "the number shows \"" << number->textOrEmpty() << "\"; the focus is in " << nameOf(keyboardFocus());
}

// Enter or Tab on a complete VISA test card short of its brand's longest numbers: the expiry built
// for it edits, and the number was checked once (one request to move the focus on).
TEST_P(FocusAfterReturnTest, ACompleteNumberIsCheckedOnceOnItsWayToTheExpiry) {
    HostLoop host;
    ASSERT_TRUE(numberEdits()) << "the number does not edit";
    input->type("4000120000000016");
    ASSERT_TRUE(waitForDisplay([&] { return cardNumber->textOrEmpty() == "4000 1200 0000 0016"; }, 10))
        << "the number shows \"" << cardNumber->textOrEmpty() << "\"";
    const plat::Ref<PANRenderer> renderer = player.form()->panRender();
    ASSERT_NE(renderer, nullptr);
    size_t checks = 0;
    {
        plat::NotificationRecorder posts;
        input->keys(GetParam());
        TextField* expiry = nullptr;
        EXPECT_TRUE(waitForDisplay(
            [&] {
                expiry = driver.findAs<TextField>("expiryDate");
                return expiry && Responder::current() == expiry;
            },
            10))
            << "the focus went to " << nameOf(keyboardFocus());
        for (const plat::Notification& post : posts.posts())
            if (post.name == NotificationName::DidNextFocusRequired && post.object == renderer) ++checks;
    }
    EXPECT_EQ(checks, 1u) << "checks of the number";
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusAfterReturnTest, ::testing::Values("Return", "Tab"),
                         [](const ::testing::TestParamInfo<const char*>& key) { return std::string(key.param); });

}  // namespace
}  // namespace vemo::test
