// What leaves the card form's window from its fields, read as another program on the display reads
// it, the fields played by real X input (XTest): the card number, the security code and a field the
// payment description marks sensitive select their text (keys and pointer) but never hand it to the
// primary selection (a middle click elsewhere), the clipboard (Ctrl+C, Ctrl+X, the toolkit's own
// clipboard actions) or a drag; a field not marked sensitive, the holder's name, still does; the
// number still takes a paste.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "tests/display/CardFormFixture.h"
#include "tests/display/XSelectionReader.h"

namespace vemo::test {
namespace {

using namespace cardform;

constexpr char kNumber[] = "4111 1111 1111 1111";

// full.json with the holder's e-mail, which the description marks sensitive, beside the holder's
// name, which it does not.
class TextExportTest : public CardFormTest {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("full.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna.erase("categories");
            testing::dictAt(testing::dictAt(dna, "cards"), "VISA").erase("fields");  // its security code shows
            auto& fields = testing::dictAt(testing::dictAt(testing::dictAt(dna, "cards"), "DEFAULT"), "fields");
            fields["cardHolderMail"] = plat::Any(plat::Dict{{"hidden", plat::Any(false)},
                                                            {"clearOnError", plat::Any(false)},
                                                            {"sensitive", plat::Any(true)},
                                                            {"required", plat::Any(false)}});
        });
    }
    TextField* field(const std::string& id) {
        TextField* found = nullptr;
        EXPECT_TRUE(waitForDisplay([&] { return (found = driver.findAs<TextField>(id)) != nullptr; }))
            << id << " is not on the form";
        return found;
    }
    // The field focused (by a click, else as the form's own moves do: the expiry's keyboard may
    // cover it) and `text` typed into it (as the field shows it: `shown`).
    bool typeInto(TextField& target, const std::string& text, const std::string& shown) {
        input->click(target);
        if (!settle([&] { return Responder::current() == &target; }, 2)) target.becomeFirstResponder();
        if (!waitForDisplay([&] { return Responder::current() == &target; })) {
            ADD_FAILURE() << target.accessibilityIdentifier() << " did not take the focus";
            return false;
        }
        input->type(text);
        if (settle([&] { return target.textOrEmpty() == shown; })) return true;
        ADD_FAILURE() << target.accessibilityIdentifier() << " shows \"" << target.textOrEmpty() << "\"";
        return false;
    }
    // Ctrl+A in the focused field: its whole text selected.
    bool selectAll(TextField& target) {
        input->keys("ctrl+a");
        const size_t length = target.endOfDocument().offset;
        if (settle([&] { return target.selectionRange().location == 0 && target.selectionRange().length == length; }))
            return true;
        ADD_FAILURE() << target.accessibilityIdentifier() << " selects " << target.selectionRange().location << "+"
                      << target.selectionRange().length;
        return false;
    }
    // Keys that must change nothing were sent: End, sent after them, is handled after them, and once
    // it put the caret at the end of `target`'s text they were handled too.
    bool handledThrough(TextField& target) {
        input->keys("End");
        const size_t length = target.endOfDocument().offset;
        if (settle([&] { return target.selectionRange().location == length && target.selectionRange().length == 0; }))
            return true;
        ADD_FAILURE() << target.accessibilityIdentifier() << " selects " << target.selectionRange().location << "+"
                      << target.selectionRange().length << " after End";
        return false;
    }
    // Another program's view of the selections, once this process has handled what it was sent.
    std::string primary() { return caughtUp(), readSelectionAsAnotherProgram("PRIMARY").value_or(""); }
    std::string clipboard() { return caughtUp(), readSelectionAsAnotherProgram("CLIPBOARD").value_or(""); }
    void caughtUp() {
        gdk_display_sync(gdk_display_get_default());
        for (int events = 0; events < 1000 && g_main_context_iteration(nullptr, FALSE); ++events) {}
    }
    // Puts `text` on the clipboard (this process owns it), as a person copying elsewhere would.
    void onClipboard(const char* text) {
        gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()), text);
        ASSERT_EQ(clipboard(), text);
    }
};

TEST_F(TextExportTest, SensitiveTextsStayInTheWindowOthersAreExported) {
    ASSERT_TRUE(typeInto(*cardNumber, "4111111111111111", kNumber));

    // Keys: Ctrl+A selects the number; Ctrl+C and Ctrl+X take nothing and cut nothing.
    ASSERT_TRUE(selectAll(*cardNumber));
    EXPECT_EQ(primary(), "") << "the primary selection offers the number";
    onClipboard("kept");
    input->keys("ctrl+c");
    input->keys("ctrl+x");
    EXPECT_TRUE(handledThrough(*cardNumber));
    EXPECT_EQ(clipboard(), "kept") << "the number was copied or cut";
    EXPECT_EQ(cardNumber->textOrEmpty(), kNumber);
    ASSERT_TRUE(selectAll(*cardNumber));

    // The toolkit's own copy and cut (the clipboard actions its menus and touch handles call) take
    // nothing either, and leave the selection.
    GtkWidget* editing = gtk_root_get_focus(GTK_ROOT(Display::nativeWindow(*window)));
    ASSERT_TRUE(GTK_IS_TEXT(editing)) << "the number's editing widget does not hold the focus";
    for (const char* action : {"clipboard.copy", "clipboard.cut"}) {
        EXPECT_TRUE(gtk_widget_activate_action(editing, action, nullptr)) << action;
        EXPECT_EQ(clipboard(), "kept") << action << " took the number";
    }
    EXPECT_EQ(cardNumber->textOrEmpty(), kNumber);
    EXPECT_EQ(cardNumber->selectionRange().length, 19u);

    // Pointer: a press inside the selection and a drag select from the press on (nothing is dragged
    // away), and the new selection stays in the window too.
    const Rect box = placed(*cardNumber);
    input->drag({box.minX() + 40, box.midY()}, {box.maxX() - 2, box.midY()});
    ASSERT_TRUE(settle([&] {
        const auto range = cardNumber->selectionRange();
        return range.location > 0 && range.location + range.length == 19;
    })) << "selects "
        << cardNumber->selectionRange().location << "+" << cardNumber->selectionRange().length
        << " after the drag (a drag of the text keeps the whole number selected)";
    EXPECT_EQ(cardNumber->textOrEmpty(), kNumber);
    EXPECT_EQ(primary(), "") << "the primary selection offers the dragged-over digits";
    input->keys("ctrl+c");
    EXPECT_TRUE(handledThrough(*cardNumber));
    EXPECT_EQ(clipboard(), "kept");
    input->keys("Return");
    ASSERT_TRUE(settle([&] { return Responder::current() != cardNumber; }));

    // The holder's name is not sensitive: selected, it is exported as the toolkit does.
    TextField* holder = field("cardHolderName");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(typeInto(*holder, "Jane Doe", "Jane Doe"));
    ASSERT_TRUE(selectAll(*holder));
    EXPECT_EQ(primary(), "Jane Doe");
    input->keys("ctrl+c");
    EXPECT_TRUE(settle([&] { return clipboard() == "Jane Doe"; })) << "the holder's name was not copied";

    // A field the description marks sensitive, and the security code, keep theirs.
    struct Case {
        std::string id;
        const char* typed;
    };
    for (const Case& sensitive :
         {Case{"cardHolderMail", "jane@example.com"}, Case{AccessibilityIdentifiersConstant::cvvField, "123"}}) {
        SCOPED_TRACE(sensitive.id);
        TextField* target = field(sensitive.id);
        ASSERT_NE(target, nullptr);
        onClipboard("kept");
        ASSERT_TRUE(typeInto(*target, sensitive.typed, sensitive.typed));
        ASSERT_TRUE(selectAll(*target));
        EXPECT_EQ(primary(), "") << "the primary selection offers what the field shows";
        input->keys("ctrl+c");
        input->keys("ctrl+x");
        EXPECT_TRUE(handledThrough(*target));
        EXPECT_EQ(clipboard(), "kept");
        EXPECT_EQ(target->textOrEmpty(), sensitive.typed);
    }
}

// A field that keeps its text still takes a paste.
TEST_F(TextExportTest, TheNumberStillTakesAPaste) {
    onClipboard("4111111111111111");
    input->click(*cardNumber);
    ASSERT_TRUE(settle([&] { return Responder::current() == cardNumber; }));
    input->keys("ctrl+v");
    EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == kNumber; })) << cardNumber->textOrEmpty();
}

}  // namespace
}  // namespace vemo::test
