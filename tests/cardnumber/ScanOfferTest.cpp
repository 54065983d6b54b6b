// The offer to scan the card: when it may be shown, how edits are counted, and what closing it
// puts back.
#include "tests/cardnumber/PanFixture.h"

#include "platform/testing/FakeCardsRecognizer.h"
#include "platform/ui/Application.h"
#include "sdk/Util/Notifications.h"

namespace vemo::test {
namespace {

// Compared with the console output character by character, final line break included, so the
// wording here has to follow the SDK's text exactly, grammar and all.
constexpr const char* kMissing =
    "The VemoCardsRecognizer framework in not present in your application. The card scan functionality will not "
    "be available.\n";
constexpr const char* kNoPortrait =
    "The card scan is only available in portrait mode. Application should support portrait mode for enable scan "
    "card.\n";

// Stands for an application delegate that answers the orientation question itself. Its mask takes
// precedence over the application's own list, which the "delegate decides" row relies on.
class Orientations : public plat::ui::ApplicationDelegate {
public:
    explicit Orientations(unsigned mask) : mask_(mask) {}
    std::optional<unsigned> supportedInterfaceOrientationsFor(plat::ui::Application&, plat::ui::Window*) override {
        return mask_;
    }

private:
    unsigned mask_;
};

class ScanOffer : public PanFixture {
protected:
    // Calls the renderer's editing callback directly, so the offer logic runs without the text
    // field really taking the focus.
    void focus() { renderer_->textFieldShouldBeginEditing(text()); }
    // The strip exists just while the offer is open, so a null pointer means closed, not hidden.
    bool shown() const { return inside().scanOptionView() != nullptr; }
};

TEST_F(ScanOffer, AvailabilityNeedsTheOptionTheRecognizerAndPortrait) {
    using plat::ui::kOrientationLandscape;
    using plat::ui::kOrientationPortrait;
    using plat::ui::kOrientationPortraitUpsideDown;
    struct Case {
        const char* name;
        bool option;
        bool recognizer;
        std::optional<unsigned> appDelegateMask;  // none: the application's own list
        unsigned appMask;
        bool offered;
        std::string console;
    };
    // The conditions are checked in turn and the first that fails decides the message: with the
    // option off nothing is printed, even though the recognizer is missing too. Upside-down
    // portrait does not count as portrait.
    const Case cases[] = {
        {"option off", false, false, std::nullopt, kOrientationPortrait, false, ""},
        {"no recognizer", true, false, std::nullopt, kOrientationPortrait, false, kMissing},
        {"all present", true, true, std::nullopt, kOrientationPortrait | kOrientationLandscape, true, ""},
        {"landscape only", true, true, std::nullopt, kOrientationLandscape, false, kNoPortrait},
        {"upside down only", true, true, std::nullopt, kOrientationPortraitUpsideDown, false, kNoPortrait},
        {"delegate decides", true, true, kOrientationLandscape, kOrientationPortrait, false, kNoPortrait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the recognizer that an earlier row installed; otherwise a row without one would
        // still find it.
        env->frameworks().clear();
        if (c.recognizer) plat::FakeCardsRecognizerClass::install(env->frameworks());
        auto& app = plat::ui::Application::shared();
        app.setSupportedInterfaceOrientations(c.appMask);
        std::shared_ptr<Orientations> delegate;
        if (c.appDelegateMask) delegate = std::make_shared<Orientations>(*c.appDelegateMask);
        // Runs for a null delegate too, which takes away the one set by an earlier row. The local
        // shared pointer keeps a real delegate alive until the row ends.
        app.setDelegate(delegate);
        // Empties the console, so that what is read after make comes from building this renderer
        // alone. The message is due at construction, before the field is focused.
        env->console().take();
        make(c.option ? PanOptions().withScan() : PanOptions());
        EXPECT_EQ(renderer_->isPayCardIncluded(), c.offered);
        EXPECT_EQ(env->console().take(), c.console);
        focus();
        EXPECT_EQ(shown(), c.offered);
    }
}

TEST_F(ScanOffer, EditsAreCountedAndTheFifthClosesTheOffer) {
    plat::FakeCardsRecognizerClass::install(env->frameworks());
    make(PanOptions().withScan());
    focus();
    focus();  // a second focus changes nothing
    ASSERT_TRUE(shown());
    // One layout request after two focus calls shows that the second did not build the strip
    // again.
    EXPECT_EQ(notes().count(NotificationName::DidSetLayoutNeeded), 1u);
    auto strip = inside().scanOptionView();
    EXPECT_EQ(strip->superview(), inside().renderView().get());
    EXPECT_EQ(inside().cardLogoViewTopConstraint()->constraint().secondItem.lock(), strip);

    // The count goes up per accepted edit, not per character: "412" gives 3, the refused "x" adds
    // nothing and the deletion makes 4. Pasting five characters is one edit, the fifth, which
    // closes the offer and sets the count back to 0.
    driver.type(text(), "412");
    driver.type(text(), "x");  // refused, not counted
    driver.backspace(text());  // a deletion counts
    EXPECT_EQ(inside().characterCount(), 4);
    EXPECT_TRUE(shown());
    driver.paste(text(), "35678");  // one edit
    EXPECT_FALSE(shown());
    EXPECT_EQ(inside().characterCount(), 0);
    EXPECT_EQ(notes().count(NotificationName::DidSetLayoutNeeded), 2u);
    EXPECT_EQ(inside().cardLogoViewTopConstraint()->constraint().constant, 35);

    // Three more edits, end of editing, a new focus: shown again and closed at the second edit.
    driver.type(text(), "123");
    // With no offer open, ending the edit keeps the count at 3. The offer opened next therefore
    // has just two edits left, the fourth and the fifth.
    renderer_->textFieldDidEndEditing(text());
    EXPECT_EQ(inside().characterCount(), 3);
    focus();
    ASSERT_TRUE(shown());
    driver.type(text(), "4");
    EXPECT_TRUE(shown());
    driver.type(text(), "5");
    EXPECT_FALSE(shown());
}

TEST_F(ScanOffer, PastTheFifthEditTypingNoLongerClosesIt) {
    plat::FakeCardsRecognizerClass::install(env->frameworks());
    make(PanOptions().withScan());
    // Seven edits pass the limit before the offer is opened. Closing happens on reaching five and
    // not on any count above it, so edits 8 to 10 leave the strip open, and it takes the end of
    // editing to close it and reset the count.
    driver.type(text(), "4111111");  // no offer shown: the count goes on
    EXPECT_EQ(inside().characterCount(), 7);
    focus();
    driver.type(text(), "111");
    EXPECT_TRUE(shown());
    renderer_->textFieldDidEndEditing(text());
    EXPECT_FALSE(shown());
    EXPECT_EQ(inside().characterCount(), 0);
}

TEST_F(ScanOffer, TapPostsTheScanRequestAndFormModeTiesTheBottom) {
    plat::FakeCardsRecognizerClass::install(env->frameworks());
    make(PanOptions().withScan());
    // A full number followed by the end of editing brings the renderer into FORM mode, which the
    // bottom constraint checked below depends on. While the strip is open the bottom hangs on it;
    // closing must tie it back to the relative view, or it would refer to a removed view.
    driver.type(text(), "4111111111111111");
    renderer_->textFieldDidEndEditing(text());
    ASSERT_EQ(renderer_->getMode(), PANRenderer::EditMode::FORM);
    focus();
    ASSERT_TRUE(shown());
    EXPECT_EQ(inside().renderBottomConstraint()->constraint().secondItem.lock(), inside().scanOptionView());
    plat::ui::Button* tap = nullptr;
    // Finds the button by its accessibility identifier instead of its position, so reordering the
    // strip's subviews does not break the test.
    for (const auto& v : inside().scanOptionView()->subviews())
        if (v->accessibilityIdentifier() == "btnCardScanId") tap = dynamic_cast<plat::ui::Button*>(v.get());
    ASSERT_TRUE(tap);
    tap->sendActions(plat::ui::kTouchUpInside);
    // A second touch posts a second request: the tap itself neither closes the offer nor disables
    // the button.
    tap->sendActions(plat::ui::kTouchUpInside);
    EXPECT_EQ(notes().count(NotificationName::DidScanCardSelected), 2u);
    auto request = notes().last(NotificationName::DidScanCardSelected);
    EXPECT_FALSE(request->object);
    EXPECT_FALSE(request->userInfo);
    EXPECT_EQ(inside().scanOptionView()->layer().shadowOpacity, 0.4f);

    renderer_->closeScanOptionView();
    EXPECT_EQ(inside().renderBottomConstraint()->constraint().secondItem.lock(), inside().relativeView());
    EXPECT_EQ(inside().renderBottomConstraint()->constraint().constant, 20);
}

}  // namespace
}  // namespace vemo::test
