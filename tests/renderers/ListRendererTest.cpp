/*
 * Drives a drop-down renderer through simulated taps and checks three things after each step: the
 * text in the field, the code bound in the payment, and the notifications posted. A test builds a
 * field, show() puts its renderer in the shared window, open() taps the overlay, and choose() also
 * picks a row. Each of these helpers drains the queued work before it returns, so the state can be
 * read at once. Table tests that reuse one field name put in a fresh payment per case, because a
 * code bound by one case would preselect a row in the next.
 */
#include "sdk/Engine/PaymentForm/Renderer/ListRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Util/ThemeResource.h"
#include "tests/renderers/RendererFixture.h"
#include "tests/support/DropDownRendererTestAccess.h"
#include "tests/support/DropDownZQTestAccess.h"

namespace vemo::rendertest {
namespace {

// The map sorts by code, which fixes the row order. With the label row shown, row 0 is the label,
// row 1 is DNI and row 2 is PASSPORT; without it the codes start at row 0. The second strings are
// descriptions, used as row text only when a code has no text of its own, so DNI reads "National
// identity card" and not "Dni".
const std::map<std::string, std::string> kDocuments = {{"DNI", "Dni"}, {"PASSPORT", "Passport"}};

class ListRendererTest : public RendererTest {
protected:
    // The tag comes back in the focus posts, so a renderer made with the default shows up as
    // "next(3)". Replace the payment before calling this, since binderFor() hands over the one
    // that is current now.
    plat::Ref<ListRenderer> show(plat::Ref<Field> field, int tag = 3) {
        auto renderer = ListRenderer::make(field, binderFor(*field), tag);
        renderer->connectEditing();
        // Created on first use and then reused, so that several renderers in one test sit in the
        // same window.
        if (!window) window = keyWindow();
        window->addSubview(renderer->getView());
        drain();
        return renderer;
    }
    // With no arguments this gives an optional field with two codes and no default. The non-empty
    // rule is present even then, which is why choosing the label row reveals an error although
    // isRequired is unset.
    plat::Ref<Field> documentField(std::optional<bool> required = std::nullopt,
                                   std::map<std::string, std::string> values = kDocuments,
                                   std::optional<std::string> value = std::nullopt) {
        auto field = makeField("identityDocumentType", {std::make_shared<VemoNonEmptyRule>("empty")}, values, value);
        field->isRequired = required;
        return field;
    }
    // True only when the tap was accepted and the list now visible is this renderer's own.
    // Comparing the pointers matters when two renderers share the window, as another list being
    // open must not count.
    bool open(ListRenderer& renderer) {
        if (!driver.tap(*renderer.overlayButton())) return false;
        drain();
        return DropDownZQ::visibleDropDown() == parts(renderer).dropDown();
    }
    // The row number counts the label row if there is one: for an optional field, row 1 is the
    // first code. A failed ASSERT here leaves only this helper, so the calling test carries on
    // with the row not chosen. Don't call it with the list already open, because it taps the
    // overlay first.
    void choose(ListRenderer& renderer, int row) {
        ASSERT_TRUE(open(renderer));
        ASSERT_TRUE(driver.selectRow(parts(*parts(renderer).dropDown()).tableView(), {0, row}));
        drain();
    }

    plat::Ref<plat::ui::Window> window;
};

// The label row appears whenever the field is not required, whether the flag is absent or false,
// and even with no codes at all. A required field lists its codes alone, so with no codes its list
// is empty.
TEST_F(ListRendererTest, RowsAndLabelRow) {
    struct Case {
        const char* name;
        std::optional<bool> required;
        std::map<std::string, std::string> values;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"not required", std::nullopt, kDocuments, {"Document type", "National identity card", "Passport"}},
        {"required", true, kDocuments, {"National identity card", "Passport"}},
        {"not required, no values", false, {}, {"Document type"}},
        {"required, no values", true, {}, {}},
        // A code without a text shows the description's own label, or an empty row.
        {"missing texts", true, {{"XX", "Ecks"}, {"YY", ""}}, {"Ecks", ""}},
    };
    for (const auto& c : cases) {
        // The binder comes from a second, throwaway field. That works because binderFor() takes
        // nothing from it but the field name. The renderer is never shown, so the rows must be
        // ready after make().
        auto renderer = ListRenderer::make(documentField(c.required, c.values), binderFor(*documentField()), 1);
        EXPECT_EQ(parts(*renderer).dropDown()->dataSource(), c.rows) << c.name;
    }
    const auto events = eventsOf("<ListRenderer: ");
    // Both events come from the last case, one each for XX and YY. The codes in the earlier cases
    // have texts and log nothing, and the map order puts XX first.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].message, "List identityDocumentType, kLangValue_XX_Key doesn't exist in string resource");
    EXPECT_EQ(events[0].level, 2);
    EXPECT_TRUE(events[0].extras.empty());
}

// Follows one choice from start to end: the untouched field, the open list, the chosen row, and
// then the label row to empty it again.
TEST_F(ListRendererTest, ChoosingARowBindsItsCode) {
    auto renderer = show(documentField());
    ASSERT_TRUE(renderer->arrowButton()->image());
    EXPECT_EQ(renderer->arrowButton()->image()->name(), "ImgDownArrow");
    EXPECT_EQ(renderer->arrowButton()->image()->size(), (plat::ui::Size{30, 30}));
    EXPECT_EQ(renderer->overlayButton()->tag(), DropDownRenderer::kDropDownTag);
    EXPECT_EQ(renderer->getSelectedItem(), "");  // nothing chosen, no default
    EXPECT_EQ(bound("identityDocumentType"), "<none>");
    ASSERT_TRUE(open(*renderer));
    // The flag is set once the list is open and cleared when a row is picked, so a list that
    // closes with the flag still set was dismissed without a choice.
    EXPECT_TRUE(parts(*renderer).isCancelAction());
    EXPECT_TRUE(parts(*renderer).txtElement()->isEditing());
    EXPECT_FALSE(parts(*renderer).txtElement()->inputView()->className() == "ExpiryDateKeyboard");
    EXPECT_EQ(posts().front(), "hideKeyboard");
    EXPECT_EQ(posts()[1], "focus(false)");  // no active field from a drop-down
    // Forgets the posts made while opening, so that index 0 below is the first post caused by the
    // selection.
    recorder->clear();
    // Selects directly instead of using choose(), which would tap the overlay of the list that is
    // already open. Row 2 is Passport because row 0 is the label.
    ASSERT_TRUE(driver.selectRow(parts(*parts(*renderer).dropDown()).tableView(), {0, 2}));
    drain();
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "Passport");
    EXPECT_EQ(bound("identityDocumentType"), "PASSPORT");
    EXPECT_FALSE(parts(*renderer).isCancelAction());
    EXPECT_FALSE(parts(*renderer).txtElement()->isEditing());
    EXPECT_EQ(DropDownZQ::visibleDropDown(), nullptr);
    // Auto-focus comes back on before the focus moves; the resignation ends the editing again.
    const auto p = posts();
    // Stops the test before the indexing below could run past the end of a short list.
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0], "focus(true)");
    EXPECT_EQ(p[1], "validation(false)");
    EXPECT_EQ(countPosts("next(3)"), 2u);

    // The label row empties the field.
    choose(*renderer, 0);
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "");
    EXPECT_EQ(parts(*renderer).selectedDropDownItem(), "");
    EXPECT_EQ(bound("identityDocumentType"), "");
    EXPECT_TRUE(parts(*renderer).txtElement()->isErrorRevealed());  // required by its rule
}

// Closing the list without a choice applies the current selection again. With nothing chosen that
// is the label row, so "" gets bound and the non-empty rule reveals its error. After row 1 was
// chosen it is DNI again. In neither case is a "next" posted, so the focus stays where it is.
TEST_F(ListRendererTest, DismissingReappliesWithoutMovingTheFocus) {
    auto renderer = show(documentField());
    ASSERT_TRUE(open(*renderer));
    recorder->clear();
    parts(*renderer).dropDown()->cancel();
    drain();
    EXPECT_TRUE(parts(*renderer).isCancelAction());
    EXPECT_EQ(bound("identityDocumentType"), "");
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "");
    EXPECT_TRUE(parts(*renderer).txtElement()->isErrorRevealed());
    EXPECT_EQ(countPosts("next(3)"), 0u);

    choose(*renderer, 1);
    ASSERT_TRUE(open(*renderer));
    // Needed because choose() has already posted "next(3)", which would spoil the count of zero
    // below.
    recorder->clear();
    parts(*renderer).dropDown()->cancel();
    drain();
    EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), "National identity card");
    EXPECT_EQ(bound("identityDocumentType"), "DNI");
    EXPECT_EQ(countPosts("next(3)"), 0u);
}

// A list opens when the field is writable and offers more than one row. A required field with one
// code has a single row, so DNI is bound at layout and the arrow hidden. The same single code in
// an optional field makes two rows, label and card, and the list opens.
TEST_F(ListRendererTest, FieldsThatNeverOpen) {
    struct Case {
        const char* name;
        bool readOnly;
        std::optional<bool> required;
        std::map<std::string, std::string> values;
        bool opens;
        const char* boundAfterLayout;
    };
    const Case cases[] = {
        {"read-only", true, std::nullopt, kDocuments, false, "<none>"},
        {"required with one value", false, true, {{"DNI", "Dni"}}, false, "DNI"},
        {"required with two values", false, true, kDocuments, true, "<none>"},
        {"not required with one value", false, std::nullopt, {{"DNI", "Dni"}}, true, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        auto field = documentField(c.required, c.values);
        field->readOnly = c.readOnly;
        auto renderer = show(field);
        EXPECT_EQ(bound("identityDocumentType"), c.boundAfterLayout);
        EXPECT_EQ(renderer->arrowButton()->isHidden(), !c.opens);
        // Even the form screen's touch-up-inside on the overlay does not open it.
        renderer->overlayButton()->sendActions(plat::ui::kTouchUpInside);
        drain();
        // With no list visible the left side is null and differs from the renderer's own list, so
        // the comparison gives false, as the closed cases expect.
        EXPECT_EQ(DropDownZQ::visibleDropDown() == parts(*renderer).dropDown(), c.opens);
        // Closes the list so that the next case doesn't start with this one still visible.
        if (auto list = DropDownZQ::visibleDropDown()) list->cancel();
        drain();
    }
    payment = std::make_shared<Payment>();
    auto single = show(documentField(true, {{"DNI", "Dni"}}));
    EXPECT_EQ(parts(*single).txtElement()->textColor(), ThemeResource::getColorForTextPlaceHolder());
    EXPECT_TRUE(parts(*single).txtElement()->adjustsFontSizeToFitWidth());
    EXPECT_EQ(parts(*single).txtElement()->minimumFontSize(), 10);
    EXPECT_EQ(parts(*single).txtElement()->textOrEmpty(), "National identity card");
}

// The field becomes first responder while its list is open, so edits can reach it. Each is
// refused, and text and bound code stay as the chosen row left them.
TEST_F(ListRendererTest, PastesAndTypingAreRefused) {
    auto renderer = show(documentField());
    choose(*renderer, 1);
    // Cleared before the list opens, so the zero count at the end covers the opening as well as
    // the three refused edits.
    recorder->clear();
    auto& txt = *parts(*renderer).txtElement();
    ASSERT_TRUE(open(*renderer));
    EXPECT_FALSE(driver.paste(txt, "4970100000000003"));
    EXPECT_FALSE(driver.type(txt, "x"));
    EXPECT_FALSE(driver.backspace(txt));
    EXPECT_EQ(txt.textOrEmpty(), "National identity card");
    EXPECT_EQ(bound("identityDocumentType"), "DNI");
    EXPECT_EQ(countPosts("validation(false)"), 0u);
}

// Two renderers with different fields and tags share the window. Opening the second closes the
// first as a dismissal: its cancel flag stays set, Passport is applied again, and no "next(3)"
// moves the focus away from the second field.
TEST_F(ListRendererTest, OpeningAnotherListCancelsTheFirst) {
    auto first = show(documentField(), 3);
    auto otherField = makeField("otherList", {}, kDocuments);
    auto second = show(otherField, 4);
    choose(*first, 2);
    ASSERT_TRUE(open(*first));
    recorder->clear();
    ASSERT_TRUE(open(*second));
    EXPECT_TRUE(parts(*first).isCancelAction());
    EXPECT_EQ(parts(*first).txtElement()->textOrEmpty(), "Passport");
    EXPECT_EQ(bound("identityDocumentType"), "PASSPORT");
    EXPECT_EQ(countPosts("next(3)"), 0u);
    EXPECT_TRUE(parts(*second).txtElement()->isEditing());
}

TEST_F(ListRendererTest, ListLooks) {
    auto renderer = show(documentField());
    // The renderer's list keeps a lighter shadow of its own; the 0.4 checked below belongs to a
    // list made directly.
    EXPECT_FLOAT_EQ(parts(*renderer).dropDown()->shadowOpacity(), 0.1f);
    // Class-wide: every list shown afterwards, not only this renderer's.
    auto other = DropDownZQ::make();
    other->setDataSource({"a"});
    other->setAnchorView(AnchorView(std::static_pointer_cast<plat::ui::View>(window)));
    other->show();
    drain();
    EXPECT_EQ(other->cellHeight(), 45);
    EXPECT_EQ(other->backgroundColor(), plat::ui::Color::white());
    EXPECT_FLOAT_EQ(other->shadowOpacity(), 0.4f);
    other->cancel();
    drain();
}

// The code must be found by row position. A lookup by text would give the same code for both
// "Card" rows, so the choices go from AA to BB and back to AA while the shown text never changes.
TEST_F(ListRendererTest, EqualRowTextsBindTheirOwnCodes) {
    // Neither code has a text: both rows show the same description label.
    auto renderer = show(documentField(std::nullopt, {{"AA", "Card"}, {"BB", "Card"}}));
    ASSERT_EQ(parts(*renderer).dropDown()->dataSource(), (std::vector<std::string>{"Document type", "Card", "Card"}));
    choose(*renderer, 1);
    EXPECT_EQ(bound("identityDocumentType"), "AA");
    choose(*renderer, 2);
    EXPECT_EQ(bound("identityDocumentType"), "BB");
    choose(*renderer, 1);
    EXPECT_EQ(bound("identityDocumentType"), "AA");
}

// A value already in the payment or a default on the field decides what is shown first. An empty
// default counts as none, so the single required code is still taken. A default that matches no
// code leaves the field empty and unbound, even where that single code would otherwise be taken. A
// stored value that is no code is kept and shown as it stands, here "ZZ".
TEST_F(ListRendererTest, Preselection) {
    struct Case {
        const char* name;
        std::optional<std::string> defaultValue;
        std::optional<bool> required;
        std::map<std::string, std::string> values;
        std::optional<std::string> stored;
        const char* shown;
        const char* bound;
    };
    const Case cases[] = {
        {"default", "PASSPORT", std::nullopt, kDocuments, std::nullopt, "Passport", "PASSPORT"},
        {"default not a code", "XX", true, {{"DNI", "Dni"}}, std::nullopt, "", "<none>"},
        {"empty default", "", true, {{"DNI", "Dni"}}, std::nullopt, "National identity card", "DNI"},
        {"stored code", std::nullopt, true, kDocuments, "DNI", "National identity card", "DNI"},
        {"stored code beats nothing but keeps the default", "PASSPORT", std::nullopt, kDocuments, "PASSPORT",
         "Passport", "PASSPORT"},
        {"stored value that is no code", std::nullopt, std::nullopt, kDocuments, "ZZ", "ZZ", "ZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        // Stored before show(), so that the renderer finds the value when it is built and laid
        // out.
        if (c.stored) payment->paymentInfoDict["identityDocumentType"] = *c.stored;
        auto renderer = show(documentField(c.required, c.values, c.defaultValue));
        EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), c.shown);
        EXPECT_EQ(bound("identityDocumentType"), c.bound);
    }
}

// Starts from Passport in each case. With the flag set, a DNI default selects row 1, and no
// default selects the label row and binds "". The default "ZZ" matches no row, so Passport stays,
// yet the posts are still sent. Without the flag nothing changes and nothing is posted.
TEST_F(ListRendererTest, CleanOnError) {
    struct Case {
        const char* name;
        std::optional<bool> clearOnError;
        std::optional<std::string> defaultValue;
        const char* shown;
        const char* bound;
        bool posts;
    };
    const Case cases[] = {
        {"not marked", std::nullopt, std::nullopt, "Passport", "PASSPORT", false},
        {"back to the default", true, "DNI", "National identity card", "DNI", true},
        {"no default: the label", true, std::nullopt, "", "", true},
        {"default matching no row", true, "ZZ", "Passport", "PASSPORT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payment = std::make_shared<Payment>();
        auto field = documentField(std::nullopt, kDocuments);
        field->clearOnError = c.clearOnError;
        auto renderer = show(field);
        field->value = c.defaultValue;  // after the layout, so the preselection does not use it
        choose(*renderer, 2);
        recorder->clear();
        renderer->cleanOnError();
        EXPECT_EQ(parts(*renderer).txtElement()->textOrEmpty(), c.shown);
        EXPECT_EQ(bound("identityDocumentType"), c.bound);
        EXPECT_EQ(!posts().empty(), c.posts);
        if (c.posts) {
            // The last post says that a payment is in process; an ordinary edit posts
            // "validation(false)" instead.
            EXPECT_EQ(posts().back(), "validation(true)");
        }
    }
}

}  // namespace
}  // namespace vemo::rendertest
