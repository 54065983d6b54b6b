/*
 * Runs an edit menu from the click or call that opens it to the edit it makes. Opening first makes
 * the field first responder, then filters the fixed item table through one test of what applies,
 * and builds a fresh popover from what is left. A chosen button hides the popover and carries out
 * its action, which goes through the same test again because the selection, the field or the
 * clipboard may have changed meanwhile. Edits go to the field first and the bridge pulls
 * afterwards. Paste alone finishes later, from a clipboard callback that may outlive both menu and
 * field.
 */
#include "platform/display/EditMenu.h"

#include <memory>
#include <vector>

#include "platform/display/LoopSource.h"
#include "platform/display/TextInputBridge.h"
#include "platform/ui/TextField.h"

namespace plat::display {

namespace {

struct Item {
    ui::EditAction action;
    const char* name;  // the item's widget name
    const char* label;  // the toolkit's own wording (and its translations)
};
// The order here is the order in the menu. An underscore marks the mnemonic letter and is part of
// the toolkit's translation key, so the wording must match the toolkit's exactly to be translated.
constexpr Item kItems[] = {
    {ui::EditAction::cut, "cut", "Cu_t"},
    {ui::EditAction::copy, "copy", "_Copy"},
    {ui::EditAction::paste, "paste", "_Paste"},
    {ui::EditAction::selectAll, "select-all", "Select _All"},
};
constexpr char kActionKey[] = "vemo-edit-action";

// Looks only at the formats the clipboard advertises and reads nothing, so it answers at once; the
// read that paste starts can still fail.
bool clipboardHoldsText(GdkClipboard* clipboard) {
    GdkContentFormats* formats = gdk_clipboard_get_formats(clipboard);
    return gdk_content_formats_contain_gtype(formats, G_TYPE_STRING) ||
           gdk_content_formats_contain_mime_type(formats, "text/plain;charset=utf-8") ||
           gdk_content_formats_contain_mime_type(formats, "text/plain");
}

}  // namespace

// self_ holds the only lasting shared pointer, so weak pointers taken from it expire when the menu
// is destroyed.
EditMenu::EditMenu(TextInputBridge& bridge) : bridge_(bridge), self_(std::make_shared<EditMenu*>(this)) {
    // Claimed before the widget's own handling, which would open the toolkit's menu.
    secondaryClick_ = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(secondaryClick_), GDK_BUTTON_SECONDARY);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(secondaryClick_), GTK_PHASE_CAPTURE);
    pressed_ = SignalConnection::connect(secondaryClick_, "pressed", "opening the edit menu",
                                         [this](GtkGestureClick* gesture, int, double x, double y) {
                                             // Claimed whatever open() returns, so a click that
                                             // opens nothing does not fall through to the widget.
                                             gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
                                             open(ui::Point{x, y});
                                         });
    // The widget takes ownership of the gesture here, which is why the destructor removes it and
    // never unrefs it.
    gtk_widget_add_controller(bridge_.widget(), GTK_EVENT_CONTROLLER(secondaryClick_));
}

EditMenu::~EditMenu() {
    close();
    // Disconnected before the removal, which may free the gesture.
    pressed_.disconnect();
    gtk_widget_remove_controller(bridge_.widget(), GTK_EVENT_CONTROLLER(secondaryClick_));
}

// Connections go first, because unparenting can release the popover and the buttons they belong
// to.
void EditMenu::close() {
    if (!popover_) return;
    menuSignals_.clear();
    gtk_widget_unparent(popover_);
    popover_ = nullptr;
}

// A dismissed popover stays allocated until the next open() or the destructor, so the pointer
// alone does not tell whether the menu shows.
bool EditMenu::isOpen() const { return popover_ && gtk_widget_get_visible(popover_); }

void EditMenu::present() {
    if (isOpen()) gtk_popover_present(GTK_POPOVER(popover_));
}

// Turns the selection's UTF-16 range into character offsets, then into byte positions. In "a😀b",
// location 1 and length 2 become characters 1 to 2, which are bytes 1 to 5: the emoji alone.
std::string EditMenu::selectedText() {
    Ref<ui::TextField> field = bridge_.field();
    if (!field) return {};
    const std::string text = field->textOrEmpty();
    const ui::Utf16Range range = field->selectionRange();
    const size_t from = TextInputBridge::characterOffset(text, range.location);
    const size_t to = TextInputBridge::characterOffset(text, range.location + range.length);
    // g_utf8_offset_to_pointer does not check its input and could walk past the end of malformed
    // text, so such text yields an empty string.
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return {};
    const char* start = g_utf8_offset_to_pointer(text.c_str(), glong(from));
    const char* end = g_utf8_offset_to_pointer(text.c_str(), glong(to));
    return std::string(start, end);
}

bool EditMenu::applies(ui::EditAction action) {
    Ref<ui::TextField> field = bridge_.field();
    if (!field || !field->canPerformAction(action, nullptr)) return false;
    const ui::Utf16Range selection = field->selectionRange();
    const size_t length = field->endOfDocument().offset;
    switch (action) {
    case ui::EditAction::cut: return selection.length > 0 && field->isEnabled();
    case ui::EditAction::copy: return selection.length > 0;
    case ui::EditAction::paste:
        return field->isEnabled() && clipboardHoldsText(gtk_widget_get_clipboard(bridge_.widget()));
    // With a text of length 5, a selection of 3 offers this item; a selection of 5, or an empty
    // text, does not.
    case ui::EditAction::selectAll: return length > 0 && selection.length < length;
    default: return false;
    }
}

bool EditMenu::perform(ui::EditAction action) {
    if (!applies(action)) return false;
    Ref<ui::TextField> field = bridge_.field();
    GtkWidget* widget = bridge_.widget();
    switch (action) {
    case ui::EditAction::copy:
        gdk_clipboard_set_text(gtk_widget_get_clipboard(widget), selectedText().c_str());
        return true;
    case ui::EditAction::cut:
        // The clipboard is filled before the edit, which removes the selection it is taken from.
        gdk_clipboard_set_text(gtk_widget_get_clipboard(widget), selectedText().c_str());
        field->applyUserEdit(field->selectionRange(), "");
        bridge_.pull();
        return true;
    case ui::EditAction::paste: {
        // The clipboard's text, once read, replaces the selection through the field's edit path,
        // as typed text does.
        struct Paste {
            Weak<ui::TextField> field;
            std::weak_ptr<EditMenu*> menu;
        };
        // Returns before the text arrives, so true from a paste means only that the read was
        // started.
        gdk_clipboard_read_text_async(
            gtk_widget_get_clipboard(widget), nullptr, guardedReady,
            completion("pasting", [paste = Paste{field, self_}](GObject* clipboard, GAsyncResult* result) {
                char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, nullptr);
                if (!text) return;
                // Copied and freed at once, so the early returns below leak nothing.
                const std::string pasted = text;
                g_free(text);
                Ref<ui::TextField> target = paste.field.lock();
                if (!target || !target->isFirstResponder()) return;
                // Uses the selection as it is when the text arrives, not as it was when paste was
                // chosen.
                target->applyUserEdit(target->selectionRange(), pasted);
                // The edit stands even when the menu has gone; only the pull is skipped.
                if (auto menu = paste.menu.lock()) (*menu)->bridge_.pull();
            }));
        return true;
    }
    case ui::EditAction::selectAll:
        field->setSelectedTextRange(field->textRange(field->beginningOfDocument(), field->endOfDocument()));
        bridge_.pull();
        return true;
    default: return false;
    }
}

void EditMenu::chosen(GtkButton* item) {
    const auto action = ui::EditAction(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kActionKey)));
    // Only hides the popover; unparenting it here could destroy the button whose click is still
    // being handled.
    gtk_popover_popdown(GTK_POPOVER(popover_));
    perform(action);
}

bool EditMenu::open(std::optional<ui::Point> at) {
    Ref<ui::TextField> field = bridge_.field();
    GtkWidget* widget = bridge_.widget();
    if (!field || !gtk_widget_get_mapped(widget)) return false;
    if (!field->isFirstResponder()) {
        // The field is asked to become first responder; its text stays unselected.
        gtk_text_grab_focus_without_selecting(GTK_TEXT(widget));
        if (!field->isFirstResponder()) return false;
    }
    std::vector<const Item*> offered;
    for (const Item& item : kItems)
        if (applies(item.action)) offered.push_back(&item);
    // An earlier menu goes even when nothing is on offer now, and menuSignals_ starts empty for
    // the new one.
    close();
    if (offered.empty()) return false;

    popover_ = gtk_popover_new();
    // The popover hangs on the widget without being a child the widget manages, so close() has to
    // unparent it before the widget goes.
    gtk_widget_set_parent(popover_, widget);
    gtk_popover_set_has_arrow(GTK_POPOVER(popover_), FALSE);
    gtk_popover_set_position(GTK_POPOVER(popover_), GTK_POS_BOTTOM);
    gtk_widget_add_css_class(popover_, "menu");
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (const Item* item : offered) {
        GtkWidget* button = gtk_button_new_with_mnemonic(g_dgettext("gtk40", item->label));
        gtk_widget_set_name(button, item->name);
        gtk_button_set_has_frame(GTK_BUTTON(button), FALSE);
        if (GtkWidget* label = gtk_button_get_child(GTK_BUTTON(button)); GTK_IS_LABEL(label))
            gtk_label_set_xalign(GTK_LABEL(label), 0);
        g_object_set_data(G_OBJECT(button), kActionKey, GINT_TO_POINTER(int(item->action)));
        menuSignals_.push_back(SignalConnection::connect(button, "clicked", "an edit menu action",
                                                         [this](GtkButton* chosenItem) { chosen(chosenItem); }));
        gtk_box_append(GTK_BOX(box), button);
    }
    gtk_popover_set_child(GTK_POPOVER(popover_), box);
    // Both branches below replace x and y and keep the 1 by 1 size. A caret at y 4 with height 18
    // gives y 22, so the menu opens beneath the text.
    GdkRectangle rect{0, gtk_widget_get_height(widget), 1, 1};
    if (at) {
        rect.x = int(at->x);
        rect.y = int(at->y);
    } else {
        graphene_rect_t caret;
        gtk_text_compute_cursor_extents(GTK_TEXT(widget), size_t(gtk_editable_get_position(GTK_EDITABLE(widget))),
                                        &caret, nullptr);
        rect.x = int(graphene_rect_get_x(&caret));
        rect.y = int(graphene_rect_get_y(&caret) + graphene_rect_get_height(&caret));
    }
    gtk_popover_set_pointing_to(GTK_POPOVER(popover_), &rect);
    // Closed: the keyboard goes back to the field's widget.
    menuSignals_.push_back(SignalConnection::connect(popover_, "closed", "closing the edit menu", [this](GtkPopover*) {
        Ref<ui::TextField> editing = bridge_.field();
        // A field that stopped editing while the menu was open must not pull the focus back.
        if (editing && editing->isFirstResponder()) gtk_text_grab_focus_without_selecting(GTK_TEXT(bridge_.widget()));
    }));
    gtk_popover_popup(GTK_POPOVER(popover_));
    return true;
}

}  // namespace plat::display
