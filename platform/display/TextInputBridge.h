#pragma once
// One platform text field shown as a toolkit text widget (GtkText, internal to platform/display).
// The platform field stays the owner of the text: every edit the toolkit would make (typed keys,
// input-method commits, paste, backspace and delete, typing over a selection) is stopped before it
// applies and handed to `TextField::applyUserEdit` (the delegate's shouldChangeCharacters, masks and
// filters decide, as with the test driver); the widget then shows the field's text and caret.
// A deletion immediately followed by an insertion in the same dispatch (typing over a selection, a
// paste) is one replacement. The caret and selection the person moves in the widget become the
// field's, and the widget draws its selection as the toolkit's entries do. Focus entering the
// widget asks the field to become first responder.
// What an edit changed in the views (a brand's logos, an error) is laid out in a display pass of
// its own, run ahead of the toolkit's next frame: a frame drawn by the toolkit in the same turn of
// the loop as the edit, before the main loop's own display pass, would show the views changed but
// not laid out, and the laid-out ones only a whole frame period later.
// A secondary click on the widget opens the field's edit menu (EditMenu) instead of the toolkit's.
// A field that will not give its text away keeps it in the window (TextExportGuard).
// Main thread only; the bridge lives as long as its mirror keeps it.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/EditMenu.h"
#include "platform/display/SignalConnection.h"
#include "platform/display/TextExportGuard.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TextField.h"

namespace plat::display {

class TextInputBridge {
public:
    // Makes the widget as a child of `parent`; `focusRefused` is called when focus entered the widget
    // but the field refused to become first responder, `edited` after each edit the person made.
    TextInputBridge(ui::TextField& field, GtkWidget* parent, std::function<void()> focusRefused,
                    std::function<void()> edited = {});
    ~TextInputBridge();
    TextInputBridge(const TextInputBridge&) = delete;
    TextInputBridge& operator=(const TextInputBridge&) = delete;

    GtkWidget* widget() const { return text_; }
    // The field, or null once it is gone.
    Ref<ui::TextField> field() const { return field_.lock(); }
    // Shows the field's text, caret, placeholder, font, colour, secure entry and enabled state.
    void pull();
    // The field's edit menu.
    EditMenu& editMenu() { return *menu_; }

    // Offsets: characters (the toolkit's) ↔ UTF-16 code units (the platform's).
    static size_t utf16Offset(const std::string& text, size_t characters);
    static size_t characterOffset(const std::string& text, size_t utf16);

private:
    static void onInsert(GtkEditable* editable, const char* text, int length, int* position, gpointer self);
    static void onDelete(GtkEditable* editable, int start, int end, gpointer self);
    // The person moved the caret or the selection (pointer, keys): the field's selection follows.
    static void onSelectionMoved(GObject* text, GParamSpec* property, gpointer self);
    static void onFocusEnter(GtkEventControllerFocus* controller, gpointer self);
    // Applies the edit of the characters [start, end) by `replacement` through the field; returns the
    // caret (characters) to show.
    int apply(int start, int end, const std::string& replacement);
    void flushPendingDelete();
    // Asks for the display pass that lays out what an edit changed, from an idle of high priority
    // (ahead of the frame clock's frame), once however many edits come before it runs.

    Weak<ui::TextField> field_;
    GtkWidget* text_ = nullptr;
    std::function<void()> focusRefused_;
    std::function<void()> edited_;
    bool applying_ = false;
    std::optional<std::pair<int, int>> pendingDelete_;
    guint flushSource_ = 0;
    std::string styleKey_;
    std::unique_ptr<EditMenu> menu_;
    std::vector<SignalConnection> signals_;
    std::unique_ptr<TextExportGuard> exportGuard_;
};

}  // namespace plat::display
