/*
 * Drives the expiry-date field through taps, keys, pastes and direct calls, and compares the text
 * it shows with the value it binds. The fixture sets the clock to May 2027 and builds a renderer
 * over the shared payment; a test then opens the field, picks or types, and reads the text, the
 * bound value, the recorded posts and the keyboard's selection. Text and bound value are checked
 * apart because they can differ: an untouched field shows nothing yet binds MM/YYYY. The payment
 * outlives a renderer, so a test with several renderers replaces it where an earlier date would
 * leak in.
 */
#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoExpirationDateRule.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ThemeResource.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/ExpiryDateRendererTestAccess.h"

namespace vemo::rendertest {
namespace {

// Counted in Unix seconds this is 15 May 2027, 00:00 UTC. The tests rest on its month and year:
// April 2027 has to be past while 2027 itself is still offered.
constexpr plat::Date kMay15th2027 = 1810339200;

class ExpiryDateRendererTest : public RendererTest {
protected:
    // The clock is set before a test makes its renderer, because the years offered and the months
    // barred depend on the current date.
    void SetUp() override {
        RendererTest::SetUp();
        env->clock().set(kMay15th2027);
    }
    // With no argument the field carries no clearOnError mark, and cleanOnError then leaves the
    // date alone. The 5 given to make is the number the tests expect back in the next(5) posts.
    plat::Ref<ExpiryDateRenderer> makeRenderer(std::optional<bool> clearOnError = std::nullopt) {
        auto field = makeField("expiryDate", {std::make_shared<VemoExpirationDateRule>()});
        field->clearOnError = clearOnError;
        auto renderer = ExpiryDateRenderer::make(field, binderFor(*field), 5);
        renderer->connectEditing();
        return renderer;
    }
    // Month buttons are tagged 100 plus the month, so May is 105. A failed ASSERT here leaves only
    // this helper; the calling test goes on.
    void pickMonth(ExpiryDateRenderer& r, int month) {
        ASSERT_TRUE(driver.tap(*parts(r).keyboardView()->monthButton(100 + month)));
    }
    // The row is the year's position in the keyboard's own list. A year that is not listed gives a
    // row one past the last, so the year passed in has to be one the keyboard offers.
    void pickYear(ExpiryDateRenderer& r, const std::string& year) {
        const auto& years = parts(r).keyboardView()->yearsList();
        const int row = static_cast<int>(std::find(years.begin(), years.end(), year) - years.begin());
        ASSERT_TRUE(driver.selectRow(*parts(r).keyboardView()->tbYears(), {0, row}));
    }
    size_t caret(ExpiryDateRenderer& r) { return parts(r).txtElement()->selectedTextRange()->start.offset; }
};

TEST_F(ExpiryDateRendererTest, NewPaymentBindsTheMask) {
    auto renderer = makeRenderer();
    auto& txt = *parts(*renderer).txtElement();
    // The mask is bound before any editing, while the text stays empty so that the placeholder can
    // show. The tap below is what puts the mask into the field.
    EXPECT_EQ(bound("expiryDate"), "MM/YYYY");
    EXPECT_EQ(txt.textOrEmpty(), "");
    EXPECT_EQ(txt.placeholder(), "Expiry date");
    EXPECT_FALSE(renderer->isValid());
    EXPECT_EQ(txt.inputView(), parts(*renderer).keyboardView());
    EXPECT_EQ(driver.editMenuActions(txt), std::vector<plat::ui::EditAction>{plat::ui::EditAction::paste});

    ASSERT_TRUE(driver.tapTextField(txt));
    EXPECT_EQ(txt.textOrEmpty(), "MM/YYYY");
    EXPECT_EQ(posts(), (std::vector<std::string>{"focus(false,active)"}));
}

TEST_F(ExpiryDateRendererTest, MonthThenYear) {
    auto renderer = makeRenderer();
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(driver.tapTextField(txt));
    // Drops the post of the first tap, so that the next check sees the effect of the pick alone.
    recorder->clear();

    pickMonth(*renderer, 5);
    EXPECT_EQ(txt.textOrEmpty(), "05/YYYY");
    EXPECT_EQ(bound("expiryDate"), "05/YYYY");
    // The caret lands right behind the month: offset 2 in "05/YYYY" is just before the slash. A
    // year picked first puts it at 7, the end of "MM/2030".
    EXPECT_EQ(caret(*renderer), 2u);
    EXPECT_TRUE(txt.isEditing());
    EXPECT_EQ(posts(), (std::vector<std::string>{"focus(true)"}));

    recorder->clear();
    pickYear(*renderer, "2027");
    EXPECT_EQ(bound("expiryDate"), "05/2027");
    EXPECT_EQ(txt.textOrEmpty(), "05/2027");
    EXPECT_FALSE(txt.isEditing());
    EXPECT_FALSE(txt.isErrorRevealed());
    // The completing pick ends the editing, and the resignation delivers the end once more.
    EXPECT_EQ(posts(), (std::vector<std::string>{"focus(true)", "next(5)", "next(5)"}));

    // Another month keeps the year; a past date stays in editing with the pick bound.
    ASSERT_TRUE(driver.tapTextField(txt));
    EXPECT_EQ(txt.textOrEmpty(), "05/2027");
    // The bar comes from the year already set: with 2027 chosen, month 4 lies before the current
    // month 5. In YearThenMonth January goes through, because the year there is 2030.
    EXPECT_FALSE(driver.tap(*parts(*renderer).keyboardView()->monthButton(104)));
    EXPECT_EQ(bound("expiryDate"), "05/2027");  // April of this year is barred on the keyboard
    pickMonth(*renderer, 9);
    EXPECT_EQ(bound("expiryDate"), "09/2027");
    EXPECT_FALSE(txt.isEditing());
}

TEST_F(ExpiryDateRendererTest, YearThenMonth) {
    auto renderer = makeRenderer();
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(driver.tapTextField(txt));
    pickYear(*renderer, "2030");
    EXPECT_EQ(txt.textOrEmpty(), "MM/2030");
    EXPECT_EQ(bound("expiryDate"), "MM/2030");
    EXPECT_EQ(caret(*renderer), 7u);
    EXPECT_TRUE(txt.isEditing());
    pickMonth(*renderer, 1);
    EXPECT_EQ(bound("expiryDate"), "01/2030");
    EXPECT_FALSE(txt.isEditing());
}

// Checks the three ways to leave without a complete date. The field then drops the mask letters
// from its text but keeps them in the bound value, so a lone May reads "05/" and binds "05/YYYY".
TEST_F(ExpiryDateRendererTest, LeavingWithPartialTexts) {
    struct Case {
        const char* name;
        int month;  // 0: none
        const char* year;  // "": none
        const char* shown;
        const char* bound;
    };
    const Case cases[] = {
        {"nothing picked", 0, "", "", "MM/YYYY"},
        {"month only", 5, "", "05/", "05/YYYY"},
        {"year only", 0, "2030", "/2030", "MM/2030"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty payment. Otherwise "year only" would start from the "05/YYYY"
        // of the case before it, and picking 2030 would complete 05/2030 instead of giving
        // MM/2030.
        payment = std::make_shared<Payment>();
        auto renderer = makeRenderer();
        auto& txt = *parts(*renderer).txtElement();
        ASSERT_TRUE(driver.tapTextField(txt));
        if (c.month) pickMonth(*renderer, c.month);
        if (*c.year) pickYear(*renderer, c.year);
        // Cleared after the picks, so the posts compared below come from the resignation.
        recorder->clear();
        ASSERT_TRUE(txt.resignFirstResponder());
        EXPECT_EQ(txt.textOrEmpty(), c.shown);
        EXPECT_EQ(bound("expiryDate"), c.bound);
        EXPECT_TRUE(txt.isErrorRevealed());
        EXPECT_EQ(txt.errorText(), kLangInvalidDateError());
        // Leaving an incomplete date still posts next(5), but once; a completing pick posts it
        // twice, as MonthThenYear shows.
        EXPECT_EQ(postsWithoutFocus(), (std::vector<std::string>{"next(5)"}));
        // Editing again shows the bound value, so one more pick can complete the date.
        ASSERT_TRUE(driver.tapTextField(txt));
        EXPECT_EQ(txt.textOrEmpty(), c.bound);
        // The error belongs to the field at rest: it is revealed on leaving and hidden again as
        // soon as editing restarts, before anything is corrected.
        EXPECT_FALSE(txt.isErrorRevealed());
    }
}

// A pick must combine with whatever text the field shows, even one without the mask letters. The
// absent part is bound as MM or YYYY, not as an empty string: "/" with June gives "06/YYYY". A
// single digit counts as present, so "0" with 2029 gives "0/2029".
TEST_F(ExpiryDateRendererTest, MissingPartsAreNeverBound) {
    struct Case {
        const char* shown;  // the field's text when the pick arrives
        bool month;  // pick month 06, else year 2029
        const char* bound;
    };
    const Case cases[] = {
        {"", true, "06/YYYY"},      {"", false, "MM/2029"}, {"05/", false, "05/2029"},
        {"/2030", true, "06/2030"}, {"/", true, "06/YYYY"}, {"0", false, "0/2029"},
    };
    // The payment is kept between cases on purpose of the check: case two binds "MM/2029" although
    // case one bound "06/YYYY", so the other part has to come from the shown text and not from the
    // bound value.
    for (const auto& c : cases) {
        auto renderer = makeRenderer();
        parts(*renderer).txtElement()->setText(c.shown);
        if (c.month) {
            renderer->didSelectMonth("06");
        } else {
            renderer->didSelectYear("2029");
        }
        EXPECT_EQ(bound("expiryDate"), c.bound) << c.shown;
        // The end of editing of such texts neither fails nor binds.
        parts(*renderer).txtElement()->setText(c.shown);
        // The delegate method is called directly, with no editing session before it. The text is
        // put back first because the pick has replaced it, and the bound value must survive the
        // call unchanged.
        renderer->textFieldDidEndEditing(*parts(*renderer).txtElement());
        EXPECT_EQ(bound("expiryDate"), c.bound) << c.shown;
    }
}

// Keys of a computer's keyboard set the month and year as picks do: the field shows and binds only
// the date they set, Backspace takes the last digit away, other characters change nothing.
TEST_F(ExpiryDateRendererTest, HardwareKeyboard) {
    auto renderer = makeRenderer();
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(driver.tapTextField(txt));
    pickMonth(*renderer, 5);
    recorder->clear();
    EXPECT_FALSE(driver.backspace(txt));  // the platform's own edit is refused, the field's is made
    EXPECT_EQ(txt.textOrEmpty(), "0/YYYY");
    EXPECT_EQ(bound("expiryDate"), "0/YYYY");
    // Taking the 5 out of "05" leaves an incomplete month, and the validation(false) post stands
    // between two focus posts. The order is part of what is checked.
    EXPECT_EQ(posts(), (std::vector<std::string>{"focus(true)", "validation(false)", "focus(true)"}));

    struct Step {
        std::string keys;  // "\b": Backspace
        std::string shown;
    };
    const Step steps[] = {
        {"7", "07/YYYY"}, {"x", "07/YYYY"}, {"2", "07/2"}, {"\b", "07/YYYY"}, {"1", "07/YYYY"}, {"2031", "07/2031"},
    };
    // The steps share one field, so each starts from the text the last one left. "7" completes the
    // remaining "0" to 07; "2" is kept because offered years begin with it; "1" is refused because
    // none does; "2031" then fills the year digit by digit.
    for (const Step& step : steps) {
        if (step.keys == "\b")
            driver.backspace(txt);
        else
            driver.type(txt, step.keys);
        EXPECT_EQ(txt.textOrEmpty(), step.shown) << step.keys;
        EXPECT_EQ(bound("expiryDate"), step.shown) << step.keys;
    }
    EXPECT_TRUE(renderer->isValid());
    // Typing has to move the keyboard's selection too, or the next pick would start from a stale
    // one. Tag 107 is 100 plus month 7.
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedMonthTag(), 107) << "the keyboard shows the typed month";
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedYear(), "2031");
}

// A paste is a whole date in place of the one shown; one the field cannot read changes nothing and
// shows the field's error, which the next accepted edit takes away.
TEST_F(ExpiryDateRendererTest, APastedDateReplacesTheDateShown) {
    auto renderer = makeRenderer();
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(driver.tapTextField(txt));
    driver.type(txt, "07/2031");
    ASSERT_EQ(bound("expiryDate"), "07/2031");
    // The field is tapped again because a complete date ends the editing.
    ASSERT_TRUE(driver.tapTextField(txt));
    // Refused since 13 is no month. The old date stays in place while the error shows, so the
    // error does not mean that the shown date is invalid.
    driver.paste(txt, "13/30");
    EXPECT_EQ(txt.textOrEmpty(), "07/2031");
    EXPECT_TRUE(txt.isErrorRevealed());
    EXPECT_EQ(txt.errorText(), kLangInvalidDateError());
    // The line break is trimmed and the two-digit year 30 is read as the offered year 2030.
    driver.paste(txt, "12/30\n");
    EXPECT_EQ(txt.textOrEmpty(), "12/2030");
    EXPECT_EQ(bound("expiryDate"), "12/2030");
    EXPECT_FALSE(txt.isErrorRevealed()) << txt.errorText().value_or("");
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedMonthTag(), 112) << "the keyboard shows the pasted month";
}

TEST_F(ExpiryDateRendererTest, CleanOnErrorClearsTheDate) {
    auto renderer = makeRenderer(true);
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(driver.tapTextField(txt));
    pickMonth(*renderer, 8);
    pickYear(*renderer, "2031");
    ASSERT_EQ(bound("expiryDate"), "08/2031");
    // Kept from before the cleaning, because the check below is on identity: the field must get a
    // new keyboard, not the old one with its selection reset.
    const auto oldKeyboard = parts(*renderer).keyboardView();
    recorder->clear();
    renderer->cleanOnError();
    EXPECT_EQ(txt.textOrEmpty(), "");
    EXPECT_EQ(bound("expiryDate"), "MM/YYYY");
    EXPECT_NE(parts(*renderer).keyboardView(), oldKeyboard);
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedMonthTag(), -1);
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedYear(), "");
    // The new keyboard must also be handed to the text field, or a tap would still open the old
    // one with August 2031 selected.
    EXPECT_EQ(txt.inputView(), parts(*renderer).keyboardView());
    EXPECT_EQ(posts(), (std::vector<std::string>{"validation(true)"}));
    EXPECT_EQ(txt.firstStateColor(), ThemeResource::getColorForTextError());
    EXPECT_FALSE(renderer->isValid());

    // Not marked: nothing changes.
    payment = std::make_shared<Payment>();
    auto kept = makeRenderer();
    kept->didSelectMonth("08");
    kept->didSelectYear("2031");
    recorder->clear();
    kept->cleanOnError();
    EXPECT_EQ(bound("expiryDate"), "08/2031");
    EXPECT_TRUE(posts().empty());
}

TEST_F(ExpiryDateRendererTest, StoredValuePreselects) {
    // Stored before the renderer is made, since the text and the keyboard's selection are checked
    // right after construction, without a tap.
    payment->paymentInfoDict["expiryDate"] = "05/2027";
    auto renderer = makeRenderer();
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "05/2027");
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedMonthTag(), 105);
    EXPECT_EQ(parts(*renderer).keyboardView()->lastSelectedYear(), "2027");
    EXPECT_EQ(bound("expiryDate"), "05/2027");
    EXPECT_TRUE(renderer->isValid());

    payment->paymentInfoDict["expiryDate"] = "05/";  // a stored value with a missing part
    auto partial = makeRenderer();
    EXPECT_EQ(parts(*partial).keyboardView()->lastSelectedMonthTag(), 105);
    // The empty year leaves no year selected, while the month beside it is still taken over.
    EXPECT_EQ(parts(*partial).keyboardView()->lastSelectedYear(), "");
}

TEST_F(ExpiryDateRendererTest, ViewHasOnlyItsRoomBelowTheField) {
    auto renderer = makeRenderer();
    auto view = renderer->getView();
    const auto constraints = plat::ui::Layout::constraintsFor(*view);
    // 20 below the field, more when the error under it needs it; no minimum height.
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[0]->firstAttr, plat::ui::Attribute::bottomMargin);
    EXPECT_EQ(constraints[0]->constant, 20);
    EXPECT_EQ(constraints[2]->secondItem.lock().get(), &parts(*renderer).txtElement()->errorLabel());
    EXPECT_EQ(parts(*renderer).txtElement()->superview(), view.get());
}

}  // namespace
}  // namespace vemo::rendertest
