/*
 * Exercises the text field renderer at the points where an edit, the idle timer or a resignation
 * can end the editing. An edit passes through shouldChangeCharacters, which changes the text and
 * the bound value itself and restarts the timer. The editing then ends at once at the maximum
 * length, or after one idle second at the minimum. Time is virtual and moves only through
 * env->advance(), so timer steps are exact. Most tests call prepare() first, because text, bound
 * value and focus have to agree before an edit is judged.
 */
#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ThemeResource.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/TextFieldRendererTestAccess.h"

#include <thread>

namespace vemo::rendertest {
namespace {

using plat::ui::Utf16Range;

// A minimum-length rule of another class: it must not turn auto-validation on.
class DerivedMinLengthRule : public VemoMinLengthRule {
public:
    // It carries a minimum of 2, yet getMinLength() must answer 0 when this is the sole rule.
    DerivedMinLengthRule() : VemoMinLengthRule(2, "min %d") {}
    // Without this override the object would report its base's class name, and a check by name
    // would take it for the exact rule.
    std::string className() const override { return "DerivedMinLengthRule"; }
};

class TextFieldRendererTest : public RendererTest {
protected:
    // The default tag 7 is what appears as "next(7)" in the expected posts.
    plat::Ref<TextFieldRenderer> makeRenderer(plat::Ref<Field> field, int tag = 7) {
        auto renderer = TextFieldRenderer::make(field, binderFor(*field), tag);
        renderer->connectEditing();  // what the form screen does
        return renderer;
    }
    // Puts `text` in the field as if typed earlier, focuses it and forgets the posts so far.
    void prepare(TextFieldRenderer& renderer, const std::string& text) {
        parts(renderer).txtElement()->setText(text);
        parts(renderer).binder()->bind(text);
        ASSERT_TRUE(driver.tapTextField(*parts(renderer).txtElement()));
        recorder->clear();
    }
};

// An insertion that would exceed the maximum is refused whole, never cut: "12" plus a pasted "345"
// makes 5 of 4 and stays "12". Deletions pass even if the result is still too long, as with
// "123456" to "12345". Reaching the maximum ends the editing, unless a minimum is still unmet:
// with minimum 5 and maximum 4, "1234" is accepted and bound, but the field stays focused and no
// validation is posted.
TEST_F(TextFieldRendererTest, EditsUnderTheMaximumLength) {
    enum class Act { type, paste, backspace, clear, replaceRange };
    struct Case {
        const char* name;
        std::vector<plat::Ref<BaseRule>> rules;
        const char* start;
        Act act;
        const char* input;
        const char* text;
        const char* bound;
        std::vector<std::string> posts;  // without the auto-focus ones
        bool stillEditing;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> validation{"validation(false)"};
    // Ending the editing makes the field resign, which delivers the end once more, hence two equal
    // posts. No "validation(false)" goes with them.
    const std::vector<std::string> endTwice{"next(7)", "next(7)"};
    // In the grapheme case the first letter is "e" plus a combining accent and the typed one is a
    // single precomposed character. That is three code points but two visible characters, so the
    // maximum of 2 is exactly reached and the editing ends.
    const Case cases[] = {
        {"no maximum: every edit", {}, "12345", Act::type, "6", "123456", "123456", validation, true},
        {"fourth digit ends the editing", {maxLength(4)}, "123", Act::type, "4", "1234", "1234", endTwice, false},
        {"fifth digit refused", {maxLength(4)}, "1234", Act::type, "5", "1234", "1234", none, true},
        {"deletion", {maxLength(4)}, "1234", Act::backspace, "", "123", "123", validation, true},
        {"deletion over the maximum", {maxLength(4)}, "123456", Act::backspace, "", "12345", "12345", validation, true},
        {"whole clear over the maximum", {maxLength(4)}, "123456", Act::clear, "", "", "", validation, true},
        {"refused paste", {maxLength(4)}, "12", Act::paste, "345", "12", "12", none, true},
        {"accepted paste below the maximum", {maxLength(4)}, "1", Act::paste, "2", "12", "12", validation, true},
        {"paste reaching the maximum", {maxLength(4)}, "1", Act::paste, "234", "1234", "1234", endTwice, false},
        {"maximum with a minimum not reached",
         {minLength(5), maxLength(4)},
         "123",
         Act::type,
         "4",
         "1234",
         "1234",
         none,
         true},
        {"grapheme counting",
         {maxLength(2)},
         "e\xCC\x81",
         Act::type,
         "\xC3\xA9",
         "e\xCC\x81\xC3\xA9",
         "e\xCC\x81\xC3\xA9",
         endTwice,
         false},
        {"range past the end refused", {}, "12", Act::replaceRange, "9", "12", "12", none, true},
    };
    // The cases share one payment and one field name; prepare() overwrites the bound value each
    // time, so nothing carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = makeRenderer(makeField("cardHolderName", c.rules));
        prepare(*renderer, c.start);
        auto& field = *parts(*renderer).txtElement();
        switch (c.act) {
        case Act::type: driver.type(field, c.input); break;
        case Act::paste: driver.paste(field, c.input); break;
        case Act::backspace: driver.backspace(field); break;
        // Calls the delegate method directly to replace the full text in one step, which single
        // backspaces can't do.
        case Act::clear: renderer->shouldChangeCharacters(field, {0, field.endOfDocument().offset}, ""); break;
        // "12" has two UTF-16 units, so this range starts inside the text and reaches past its
        // end. It must be refused, not shortened to fit.
        case Act::replaceRange: renderer->shouldChangeCharacters(field, {1, 5}, c.input); break;
        }
        EXPECT_EQ(field.textOrEmpty(), c.text);
        EXPECT_EQ(bound("cardHolderName"), c.bound);
        EXPECT_EQ(postsWithoutFocus(), c.posts);
        // Every call restarts the idle timer, which re-enables auto-focus first.
        ASSERT_FALSE(posts().empty());
        EXPECT_EQ(posts().front(), "focus(true)");
        EXPECT_EQ(field.isEditing(), c.stillEditing);
    }
}

// False tells the platform not to apply the edit, because the renderer has already written the
// text. Answering true would insert the same characters a second time. The answer is false for
// refused edits too, so it can't be used to tell whether an edit was accepted.
TEST_F(TextFieldRendererTest, PlatformIsAlwaysAnsweredFalse) {
    auto renderer = makeRenderer(makeField("cardHolderName"));
    EXPECT_FALSE(renderer->shouldChangeCharacters(*parts(*renderer).txtElement(), {0, 0}, "a"));
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "a");
    // The emoji takes two UTF-16 units, so the text is now units 0 and 1 for the emoji and unit 2
    // for "a". The range in the next call starts at unit 1, in the middle of the pair.
    EXPECT_FALSE(renderer->shouldChangeCharacters(*parts(*renderer).txtElement(), {0, 0}, "\xF0\x9F\x98\x80"));
    // Half a surrogate pair cannot be replaced.
    EXPECT_FALSE(renderer->shouldChangeCharacters(*parts(*renderer).txtElement(), {1, 1}, ""));
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(),
              "\xF0\x9F\x98\x80"
              "a");
}

// One second without an edit ends the editing, provided the text has reached the minimum length,
// here 3. Below it the timer runs out without effect.
TEST_F(TextFieldRendererTest, IdleTimerEndsTheEditingOnlyAtTheMinimum) {
    auto renderer = makeRenderer(makeField("cardHolderName", {minLength(3)}));
    ASSERT_TRUE(renderer->isAutoValidationEnabled());
    prepare(*renderer, "");
    auto& field = *parts(*renderer).txtElement();

    driver.type(field, "12");
    env->advance(1.0);  // below the minimum: nothing
    EXPECT_TRUE(field.isEditing());
    // One post for each typed character, and no "next" from the timer.
    EXPECT_EQ(postsWithoutFocus(), (std::vector<std::string>{"validation(false)", "validation(false)"}));

    recorder->clear();
    driver.type(field, "3");
    env->advance(0.6);
    driver.type(field, "4");  // restarts the delay
    // By now 1.2 seconds have passed since "3" but only 0.6 since "4", so the field is still being
    // edited. The 0.4 below completes the second counted from the last character.
    env->advance(0.6);
    EXPECT_TRUE(field.isEditing());
    EXPECT_TRUE(renderer->idleTimer());
    env->advance(0.4);
    EXPECT_FALSE(field.isEditing());
    EXPECT_FALSE(renderer->idleTimer());
    // Two posts for the typed "3" and "4", then the end of editing delivered twice.
    EXPECT_EQ(postsWithoutFocus(),
              (std::vector<std::string>{"validation(false)", "validation(false)", "next(7)", "next(7)"}));
    EXPECT_FALSE(field.isErrorRevealed());
}

// Only a rule that is exactly VemoMinLengthRule counts, and the first such rule in the list gives
// the length. A subclass ahead of it is passed over, so the fourth case gives 3 and not 2. The
// rules all stay in the validator, whether they count here or not.
TEST_F(TextFieldRendererTest, AutoValidationNeedsAnExactMinimumLengthRule) {
    struct Case {
        const char* name;
        std::vector<plat::Ref<BaseRule>> rules;
        bool enabled;
        std::int64_t minLength;
    };
    const Case cases[] = {
        {"none", {}, false, 0},
        {"maximum only", {maxLength(4)}, false, 0},
        {"subclass only", {std::make_shared<DerivedMinLengthRule>()}, false, 0},
        {"subclass then exact", {std::make_shared<DerivedMinLengthRule>(), minLength(3)}, true, 3},
        {"two exact: the first counts", {minLength(3), minLength(6)}, true, 3},
    };
    for (const auto& c : cases) {
        auto renderer = makeRenderer(makeField("cardHolderName", c.rules));
        EXPECT_EQ(renderer->isAutoValidationEnabled(), c.enabled) << c.name;
        EXPECT_EQ(renderer->getMinLength(), c.minLength) << c.name;
        // Comparing shared pointers compares identity, so copies of the rules would fail here.
        EXPECT_EQ(parts(*renderer).validator()->rulesList(), c.rules) << c.name;  // same objects, same order
        // Resetting starts a timer only if auto-validation is on; otherwise none exists
        // afterwards.
        renderer->resetIdleTimer();
        EXPECT_EQ(renderer->idleTimer() != nullptr, c.enabled) << c.name;
        // Leaves no timer pending when the renderer goes, and is called as well in the cases that
        // never had one.
        renderer->invalidateIdleTimer();
    }
}

// A pending timer must not own its renderer. The minimum of 1 matters: "a" already meets it, so if
// the timer still reached the renderer, it would post "next(7)" and the last check would fail. The
// loop drops the last reference once on the test's own thread and once on another.
TEST_F(TextFieldRendererTest, DroppedRendererLeavesItsTimerHarmless) {
    for (bool onMainThread : {true, false}) {
        auto renderer = makeRenderer(makeField("cardHolderName", {minLength(1)}));
        prepare(*renderer, "");
        driver.type(*parts(*renderer).txtElement(), "a");
        std::weak_ptr<TextFieldRenderer> weak = renderer;
        ASSERT_TRUE(renderer->idleTimer());
        recorder->clear();  // the recorded posts hold their sender
        if (onMainThread) {
            renderer.reset();
        } else {
            // The lambda takes over the reference and releases it on the new thread. The join
            // makes sure that the release has finished before the weak pointer is checked.
            std::thread([r = std::move(renderer)]() mutable { r.reset(); }).join();
        }
        EXPECT_TRUE(weak.expired()) << "the pending timer does not keep the renderer";
        env->advance(1.0);
        EXPECT_TRUE(posts().empty());
    }
}

TEST_F(TextFieldRendererTest, EndOfEditingTwice) {
    // Leaving an invalid field within the delay: the pending timer still fires and, at the
    // minimum, ends the editing a second time.
    auto renderer = makeRenderer(makeField("pan", {minLength(3), std::make_shared<VemoLuhnRule>("luhn")}));
    prepare(*renderer, "");
    auto& field = *parts(*renderer).txtElement();
    driver.type(field, "123");
    EXPECT_TRUE(field.resignFirstResponder());
    EXPECT_TRUE(field.isErrorRevealed());
    // The text shown is the general card error, not the message "luhn" given to the rule.
    EXPECT_EQ(field.errorText(), kLangInvalidCardError());
    EXPECT_TRUE(renderer->idleTimer());  // an invalid end keeps the timer
    EXPECT_EQ(postsWithoutFocus(),
              (std::vector<std::string>{"validation(false)", "validation(false)", "validation(false)", "next(7)"}));
    recorder->clear();
    env->advance(1.0);
    // One post and not two: the field has already resigned, so no second end comes from inside
    // this one.
    EXPECT_EQ(postsWithoutFocus(), (std::vector<std::string>{"next(7)"}));
    EXPECT_TRUE(field.isErrorRevealed());

    // The auto-validation of the focused field: the resignation delivers the end of editing once
    // more from inside the first one; both leave the same state and post the same tag.
    auto valid = makeRenderer(makeField("cardHolderName", {minLength(2)}), 9);
    prepare(*valid, "");
    driver.type(*parts(*valid).txtElement(), "ab");
    recorder->clear();
    env->advance(1.0);
    // Compares the full list, so it also shows that the timer posts nothing about auto-focus when
    // it fires.
    EXPECT_EQ(posts(), (std::vector<std::string>{"next(9)", "next(9)"}));
    EXPECT_FALSE(parts(*valid).txtElement()->isEditing());
    EXPECT_FALSE(parts(*valid).txtElement()->isErrorRevealed());
    EXPECT_FALSE(parts(*valid).txtElement()->errorText());
}

// An error can be hidden while its text stays set. Check isErrorRevealed() and not errorText() to
// learn whether the user sees it.
TEST_F(TextFieldRendererTest, BeginningToEditHidesTheErrorButKeepsItsText) {
    auto renderer = makeRenderer(makeField("cardHolderMail"));
    renderer->setError();
    EXPECT_EQ(parts(*renderer).txtElement()->errorText(), kLangInvalidFieldError());  // not the e-mail text
    EXPECT_TRUE(parts(*renderer).txtElement()->isErrorRevealed());
    ASSERT_TRUE(driver.tapTextField(*parts(*renderer).txtElement()));
    // This is the complete list since the start of the test, so setError() posted nothing and the
    // tap posted once, naming the active field.
    EXPECT_EQ(posts(), (std::vector<std::string>{"focus(false,active)"}));
    EXPECT_FALSE(parts(*renderer).txtElement()->isErrorRevealed());
    EXPECT_EQ(parts(*renderer).txtElement()->errorText(), kLangInvalidFieldError());
    // Focus brings the first colour back to the placeholder colour, while the second keeps the
    // error colour.
    EXPECT_EQ(parts(*renderer).txtElement()->firstStateColor(), ThemeResource::getColorForTextPlaceHolder());
    EXPECT_EQ(parts(*renderer).txtElement()->secondStateColor(), ThemeResource::getColorForTextError());
    EXPECT_TRUE(renderer->textFieldShouldReturn(*parts(*renderer).txtElement()));
    EXPECT_FALSE(parts(*renderer).txtElement()->isEditing());
}

// Clearing follows the path of an ordinary edit, which gives the first two posts, and then adds
// "validation(true)". An empty field goes through the same steps. An absent flag acts like false.
TEST_F(TextFieldRendererTest, CleanOnError) {
    struct Case {
        const char* name;
        std::optional<bool> clearOnError;
        const char* start;
        std::vector<std::string> posts;
        const char* bound;
        bool errorColours;
    };
    const Case cases[] = {
        {"absent flag: nothing", std::nullopt, "abc", {}, "abc", false},
        {"false flag: nothing", false, "abc", {}, "abc", false},
        {"cleared", true, "abc", {"focus(true)", "validation(false)", "validation(true)"}, "", true},
        {"already empty", true, "", {"focus(true)", "validation(false)", "validation(true)"}, "", true},
    };
    for (const auto& c : cases) {
        // The start text "abc" is longer than this maximum of 2, so the case also shows that the
        // length limit doesn't stop the clearing.
        auto field = makeField("cardHolderName", {maxLength(2)});
        field->clearOnError = c.clearOnError;
        auto renderer = makeRenderer(field);
        parts(*renderer).txtElement()->setText(c.start);
        parts(*renderer).binder()->bind(c.start);
        recorder->clear();
        renderer->cleanOnError();
        EXPECT_EQ(posts(), c.posts) << c.name;
        EXPECT_EQ(bound("cardHolderName"), c.bound) << c.name;
        // Uses the bound column for the shown text as well, because the two must agree whether or
        // not the field was cleared.
        EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), c.bound) << c.name;
        const auto colour =
            c.errorColours ? ThemeResource::getColorForTextError() : ThemeResource::getColorForTextPlaceHolder();
        EXPECT_EQ(parts(*renderer).txtElement()->firstStateColor(), colour) << c.name;
        EXPECT_EQ(parts(*renderer).txtElement()->secondStateColor(), colour) << c.name;
        // The error colours are applied, yet no error message is revealed.
        EXPECT_FALSE(parts(*renderer).txtElement()->isErrorRevealed()) << c.name;
        if (!c.posts.empty()) {
            auto last = recorder->posts().back();
            EXPECT_EQ(last.object, renderer);
        }
    }
}

TEST_F(TextFieldRendererTest, Construction) {
    // Stored before the renderer is made, which takes its first text from the payment.
    payment->paymentInfoDict["cardHolderName"] = "Ann";
    auto field = makeField("cardHolderName", {std::make_shared<VemoNonEmptyRule>("empty")});
    auto renderer = makeRenderer(field, 4);
    auto& txt = *parts(*renderer).txtElement();
    EXPECT_EQ(txt.textOrEmpty(), "Ann");
    EXPECT_EQ(txt.placeholder(), "Cardholder name");
    EXPECT_EQ(txt.accessibilityIdentifier(), "cardHolderName");
    EXPECT_EQ(txt.tag(), 4);
    EXPECT_TRUE(txt.isEnabled());
    EXPECT_EQ(txt.textColor(), ThemeResource::getColorForText());
    EXPECT_FALSE(txt.isErrorRevealed());
    EXPECT_FALSE(txt.isPlaceholderAnimated());
    EXPECT_TRUE(txt.inputAccessoryView());  // the Close/Done bar
    EXPECT_TRUE(txt.delegate());  // set by this test, as the form screen does
    EXPECT_TRUE(renderer->isValid());
    // Changes the payment behind the renderer's back: the field still shows "Ann", but the empty
    // bound value fails the non-empty rule.
    payment->paymentInfoDict["cardHolderName"] = "";
    EXPECT_FALSE(renderer->isValid());  // the bound value is judged, not the shown text

    auto readOnlyField = makeField("identityDocumentNumber", {std::make_shared<VemoNonEmptyRule>("empty")});
    readOnlyField->readOnly = true;
    auto readOnly = makeRenderer(readOnlyField);
    EXPECT_FALSE(parts(*readOnly).txtElement()->isEnabled());
    EXPECT_FALSE(parts(*readOnly).txtElement()->isUserInteractionEnabled());
    EXPECT_EQ(parts(*readOnly).txtElement()->textColor(), ThemeResource::getColorForTextPlaceHolder());
    // Read-only fields count as valid without their rules deciding: nothing is bound here, which
    // the non-empty rule would reject.
    EXPECT_TRUE(readOnly->isValid());
    EXPECT_FALSE(driver.tapTextField(*parts(*readOnly).txtElement()));

    // A field name without a text in the resources shows the lookup key itself as its placeholder.
    EXPECT_EQ(parts(*makeRenderer(makeField("unknownName"))).txtElement()->placeholder(), "kLangField_unknownName_Key");
}

// Each getView() call builds a new container and moves the one text field into it, so the
// container from the earlier call is left empty. A caller has to keep the view from the latest
// call.
TEST_F(TextFieldRendererTest, ViewsAndIdentity) {
    auto renderer = makeRenderer(makeField("cardHolderName"));
    auto first = renderer->getView();
    auto second = renderer->getView();
    EXPECT_NE(first, second);
    EXPECT_EQ(parts(*renderer).txtElement()->superview(), second.get());
    EXPECT_TRUE(first->subviews().empty());
    const auto constraints = plat::ui::Layout::constraintsFor(*second);
    // 20 below the field, more when the error under it needs it; at least the field's height.
    ASSERT_EQ(constraints.size(), 4u);
    EXPECT_EQ(constraints[0]->firstAttr, plat::ui::Attribute::bottomMargin);
    EXPECT_EQ(constraints[0]->relation, plat::ui::Relation::equal);
    EXPECT_EQ(constraints[0]->constant, 20);
    // The equal constraint asks for exactly 20 but is not required, so it can yield. The two
    // minimum constraints after it then let the space grow: one keeps at least 20, the other is
    // tied to the error label.
    EXPECT_LT(constraints[0]->priority, 1000) << "gives way to a shown error";
    EXPECT_EQ(constraints[1]->firstAttr, plat::ui::Attribute::bottomMargin);
    EXPECT_EQ(constraints[1]->relation, plat::ui::Relation::greaterThanOrEqual);
    EXPECT_EQ(constraints[1]->constant, 20);
    EXPECT_EQ(constraints[2]->relation, plat::ui::Relation::greaterThanOrEqual);
    EXPECT_EQ(constraints[2]->secondItem.lock().get(), &parts(*renderer).txtElement()->errorLabel());
    EXPECT_EQ(constraints[3]->firstAttr, plat::ui::Attribute::height);
    EXPECT_EQ(constraints[3]->relation, plat::ui::Relation::greaterThanOrEqual);

    // The second field has the same text and tag, so only object identity can tell the two apart.
    auto other = plat::ui::ErrorTextField::make();
    other->setText(parts(*renderer).txtElement()->text());
    other->setTag(parts(*renderer).txtElement()->tag());
    EXPECT_FALSE(renderer->getIfBelongsToRender(*other));
    EXPECT_TRUE(renderer->getIfBelongsToRender(*parts(*renderer).txtElement()));
}

}  // namespace
}  // namespace vemo::rendertest
