// A text field's edit menu in a real window, opened and chosen by real X input (XTest): what it
// offers follows the field's own rules (a plain field copies and cuts its selection, made by the
// menu or the keyboard; a secure field never), and Ctrl+C copies only where the menu would.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/FieldWindowFixture.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;
using Names = std::vector<std::string>;

class EditMenuTest : public FieldWindowFixture {
protected:
    void addViews(View& root) override {
        plain_ = TextField::make({20, 40, 335, 44});
        plain_->setText("Jane Doe");
        secure_ = TextField::make({20, 140, 335, 44});
        secure_->setText("secret");
        secure_->setSecureTextEntry(true);
        root.addSubview(plain_);
        root.addSubview(secure_);
    }
    // The menu opened by a secondary click on `field`; its items' names.
    Names openMenu(const TextField& field) {
        const Rect rect = placed(field);
        input_->click({rect.midX(), rect.midY()}, 3);
        EXPECT_TRUE(settle([&] { return !editMenuItems(gtkWindow_).empty(); })) << "no menu opened";
        return editMenuItemNames(gtkWindow_);
    }
    void choose(const std::string& item) {
        ASSERT_TRUE(XInput::clickWidget(editMenuItem(gtkWindow_, item))) << item;
        ASSERT_TRUE(settle([&] { return editMenuItems(gtkWindow_).empty(); }));
    }
    // Presses `keys` once the toolkit has caught up with the display server: every request it made
    // carried out and every event that came back handled. A key that emptied a field's selection
    // gave up the primary selection; a key sent before the notice of that came back may carry the
    // same time, and the toolkit then takes the late notice for another program's claim and drops
    // the selection the new key made (on a busy machine).
    void pressOnceCaughtUp(const std::string& keys) {
        gdk_display_sync(gdk_display_get_default());
        for (int events = 0; events < 1000 && g_main_context_iteration(nullptr, FALSE); ++events) {}
        input_->keys(keys);
    }
    // Whether the field comes to select `length` characters from `location` (a failure says what it selects).
    bool selects(const TextField& field, size_t location, size_t length) {
        const bool shown = settle(
            [&] { return field.selectionRange().location == location && field.selectionRange().length == length; });
        EXPECT_TRUE(shown) << "selected " << field.selectionRange().location << "+" << field.selectionRange().length
                           << ", not " << location << "+" << length;
        return shown;
    }

    Ref<TextField> plain_;
    Ref<TextField> secure_;
};

TEST_F(EditMenuTest, APlainFieldCopiesAndCutsItsSelectionASecureFieldNever) {
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    gdk_clipboard_set_text(clipboard, "on the clipboard");

    EXPECT_EQ(openMenu(*plain_), (Names{"paste", "select-all"})) << "nothing selected: nothing to copy";
    EXPECT_EQ(Responder::current(), plain_.get());
    choose("select-all");
    EXPECT_EQ(plain_->selectionRange().length, 8u);
    EXPECT_EQ(openMenu(*plain_), (Names{"cut", "copy", "paste"}));
    choose("copy");
    EXPECT_EQ(clipboardText(), "Jane Doe");

    // A selection made with the keyboard is the field's: the menu copies it. Each key once the field
    // shows the one before, as a person sees it.
    input_->keys("End");
    ASSERT_TRUE(selects(*plain_, 8, 0));
    pressOnceCaughtUp("shift+Left");
    ASSERT_TRUE(selects(*plain_, 7, 1));
    pressOnceCaughtUp("shift+Left");
    ASSERT_TRUE(selects(*plain_, 6, 2));
    EXPECT_EQ(openMenu(*plain_), (Names{"cut", "copy", "paste", "select-all"}));
    choose("copy");
    EXPECT_EQ(clipboardText(), "oe");
    input_->keys("ctrl+a");
    ASSERT_TRUE(settle([&] { return plain_->selectionRange().length == 8; }));

    // Ctrl+C copies where the menu offers copy.
    gdk_clipboard_set_text(clipboard, "replaced");
    input_->keys("ctrl+c");
    EXPECT_TRUE(settle([&] { return clipboardText() == "Jane Doe"; }));

    EXPECT_EQ(openMenu(*plain_), (Names{"cut", "copy", "paste"}));
    gdk_clipboard_set_text(clipboard, "replaced");
    choose("cut");
    EXPECT_EQ(plain_->textOrEmpty(), "");
    EXPECT_EQ(clipboardText(), "Jane Doe");

    // The secure field: everything selected, still neither copy nor cut, by menu or key.
    EXPECT_EQ(openMenu(*secure_), (Names{"paste", "select-all"}));
    EXPECT_EQ(Responder::current(), secure_.get());
    choose("select-all");
    EXPECT_EQ(openMenu(*secure_), Names{"paste"});
    input_->keys("Escape");
    ASSERT_TRUE(settle([&] { return editMenuItems(gtkWindow_).empty(); }));
    gdk_clipboard_set_text(clipboard, "kept");
    input_->keys("ctrl+c");
    input_->keys("ctrl+x");
    input_->type("x");  // replaces the selection: the keys before it were handled
    ASSERT_TRUE(settle([&] { return secure_->textOrEmpty() == "x"; })) << secure_->textOrEmpty();
    EXPECT_EQ(clipboardText(), "kept");
}

TEST_F(EditMenuTest, PasteFromTheMenuGoesThroughTheFieldsEditPath) {
    struct Refusing : TextFieldDelegate {
        bool shouldChangeCharacters(TextField&, Utf16Range, const std::string& text) override {
            return text.find('!') == std::string::npos;
        }
    };
    auto refusing = std::make_shared<Refusing>();
    plain_->setDelegate(refusing);
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    for (const auto& [pasted, shown] :
         std::vector<std::pair<std::string, std::string>>{{" Smith!", "Jane Doe"}, {" Smith", "Jane Doe Smith"}}) {
        SCOPED_TRACE(pasted);
        gdk_clipboard_set_text(clipboard, pasted.c_str());
        openMenu(*plain_);
        choose("paste");
        // The refused paste leaves the text; the accepted one lands at the caret (the end).
        EXPECT_TRUE(settle([&] { return plain_->textOrEmpty() == shown; })) << plain_->textOrEmpty();
    }
}

}  // namespace
}  // namespace vemo::test
