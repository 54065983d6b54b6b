#include "platform/display/TextInputBridge.h"

#include <algorithm>
#include <sstream>

#include "platform/display/LoopSource.h"
#include "platform/display/PassRequest.h"
#include "platform/display/TextStyle.h"
#include "platform/display/Widgets.h"
#include "platform/foundation/Utf.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/ui/View.h"

namespace plat::display {

namespace {

size_t characterCount(const std::string& text) { return size_t(g_utf8_strlen(text.c_str(), gssize(text.size()))); }

bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Shows `to` in `editable`, which shows `from`, by replacing only the characters between the two
// texts' common beginning and end: a typed key is one edit of the widget's buffer instead of a
// deletion of everything and an insertion. (Each edit and each caret move still makes the widget lay
// its text out again at once, and for text of no writing direction, such as a card number's digits
// and spaces, in the focused widget that asks the display server for the keyboard's direction: a
// round trip that no call of the toolkit avoids, about two per key press.)
void showText(GtkEditable* editable, const std::string& from, const std::string& to) {
    const size_t shortest = std::min(from.size(), to.size());
    size_t prefix = 0;
    while (prefix < shortest && from[prefix] == to[prefix]) ++prefix;
    // Both texts are UTF-8: the common parts end and start on whole characters.
    while (prefix > 0 &&
           ((prefix < to.size() && continues(to[prefix])) || (prefix < from.size() && continues(from[prefix]))))
        --prefix;
    size_t suffix = 0;
    while (suffix < shortest - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && (continues(to[to.size() - suffix]) || continues(from[from.size() - suffix]))) --suffix;
    const int start = int(g_utf8_strlen(from.data(), gssize(prefix)));
    const int end = start + int(g_utf8_strlen(from.data() + prefix, gssize(from.size() - prefix - suffix)));
    if (end > start) gtk_editable_delete_text(editable, start, end);
    const size_t inserted = to.size() - prefix - suffix;
    int position = start;
    if (inserted > 0) gtk_editable_insert_text(editable, to.data() + prefix, int(inserted), &position);
}

// The toolkit's theme colours a text widget's selection only inside its own entries and text
// views; a field's widget stands alone on the canvas, so its selection is given the entry's looks
// from the theme's colours.
constexpr char kFieldClass[] = "platform-field";
constexpr char kSelectionStyle[] =
    "text.platform-field > selection { background-color: alpha(@theme_unfocused_fg_color, 0.5); }\n"
    "text.platform-field > selection:focus-within { background-color: alpha(@theme_selected_bg_color, 0.3); }\n";

void styleSelection(GtkWidget* text) {
    gtk_widget_add_css_class(text, kFieldClass);
    styleDisplayOnce(gtk_widget_get_display(text), kFieldClass, kSelectionStyle);
}

}  // namespace

size_t TextInputBridge::utf16Offset(const std::string& text, size_t characters) {
    size_t units = 0, pos = 0;
    for (size_t i = 0; i < characters && pos < text.size(); ++i) {
        size_t next = pos;
        const char32_t c = codePointAt(text, pos, next);
        units += c >= 0x10000 ? 2 : 1;
        pos = next;
    }
    return units;
}

size_t TextInputBridge::characterOffset(const std::string& text, size_t utf16) {
    size_t units = 0, pos = 0, characters = 0;
    while (units < utf16 && pos < text.size()) {
        size_t next = pos;
        const char32_t c = codePointAt(text, pos, next);
        units += c >= 0x10000 ? 2 : 1;
        pos = next;
        ++characters;
    }
    return characters;
}

TextInputBridge::TextInputBridge(ui::TextField& field, GtkWidget* parent, std::function<void()> focusRefused,
                                 std::function<void()> edited)
    : field_(std::static_pointer_cast<ui::TextField>(field.ref())),
      focusRefused_(std::move(focusRefused)),
      edited_(std::move(edited)) {
    text_ = gtk_text_new();
    g_object_ref_sink(text_);
    // The field owns the text and its edits: the widget keeps no history of its own to undo.
    gtk_editable_set_enable_undo(GTK_EDITABLE(text_), FALSE);
    gtk_widget_set_parent(text_, parent);
    styleSelection(text_);
    signals_.push_back(SignalConnection::connect(
        text_, "insert-text", "typing", [this](GtkEditable* editable, const char* text, int length, int* position) {
            onInsert(editable, text, length, position, this);
        }));
    signals_.push_back(SignalConnection::connect(
        text_, "delete-text", "deleting text",
        [this](GtkEditable* editable, int start, int end) { onDelete(editable, start, end, this); }));
    for (const char* moved : {"notify::cursor-position", "notify::selection-bound"})
        signals_.push_back(SignalConnection::connect(
            text_, moved, "moving the caret",
            [this](GObject* text, GParamSpec* property) { onSelectionMoved(text, property, this); }));
    GtkEventController* focus = gtk_event_controller_focus_new();
    signals_.push_back(
        SignalConnection::connect(focus, "enter", "focusing a field",
                                  [this](GtkEventControllerFocus* controller) { onFocusEnter(controller, this); }));
    gtk_widget_add_controller(text_, focus);
    menu_ = std::make_unique<EditMenu>(*this);
    exportGuard_ = std::make_unique<TextExportGuard>(*this);
    pull();
}

TextInputBridge::~TextInputBridge() {
    exportGuard_.reset();
    menu_.reset();
    if (flushSource_) g_source_remove(flushSource_);
    signals_.clear();  // before the widget goes: its teardown must not reach this object
    gtk_widget_unparent(text_);
    g_object_unref(text_);
}

void TextInputBridge::pull() {
    Ref<ui::TextField> field = field_.lock();
    if (!field) return;
    std::string text = field->textOrEmpty();
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        // The toolkit refuses text that is not UTF-8: shown with replacement characters.
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        text = valid;
        g_free(valid);
    }
    applying_ = true;
    if (const std::string shown = gtk_editable_get_text(GTK_EDITABLE(text_)); text != shown)
        showText(GTK_EDITABLE(text_), shown, text);
    const ui::Utf16Range selection = field->selectionRange();
    const int start = int(characterOffset(text, selection.location));
    const int end = int(characterOffset(text, selection.location + selection.length));
    int currentStart = 0, currentEnd = 0;
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(text_), &currentStart, &currentEnd))
        currentStart = currentEnd = gtk_editable_get_position(GTK_EDITABLE(text_));
    if (start != end && (currentStart != start || currentEnd != end))
        gtk_editable_select_region(GTK_EDITABLE(text_), start, end);
    else if (start == end && (currentStart != currentEnd || currentStart != end))
        gtk_editable_set_position(GTK_EDITABLE(text_), end);
    applying_ = false;

    // Looks: rebuilt only when one of them changed.
    const ui::Font font = field->font().value_or(layout::metrics::systemFont());
    const ui::Color color = field->textColor().value_or(ui::Color::black());
    std::ostringstream key;
    key << font.name << '/' << font.pointSize << '/' << color.r << ',' << color.g << ',' << color.b << ',' << color.a
        << '/' << field->isSecureTextEntry() << '/' << field->isEnabled() << '/' << field->placeholder().value_or("")
        << '/' << field->accessibilityLabel().value_or("");
    if (key.str() == styleKey_) return;
    styleKey_ = key.str();
    // A screen reader names the editing widget as it names the field.
    const std::string name = field->accessibilityLabel().value_or(field->placeholder().value_or(""));
    gtk_accessible_update_property(GTK_ACCESSIBLE(text_), GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str(), -1);
    PangoAttrList* attributes = pango_attr_list_new();
    PangoFontDescription* description = fontDescription(font);
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
    pango_font_description_free(description);
    const GdkRGBA rgba = toRgba(color);
    pango_attr_list_insert(attributes, pango_attr_foreground_new(guint16(rgba.red * 65535), guint16(rgba.green * 65535),
                                                                 guint16(rgba.blue * 65535)));
    gtk_text_set_attributes(GTK_TEXT(text_), attributes);
    pango_attr_list_unref(attributes);
    gtk_text_set_visibility(GTK_TEXT(text_), !field->isSecureTextEntry());
    const bool placeholder = field->placeholder() && field->showsPlaceholderInText();
    gtk_text_set_placeholder_text(GTK_TEXT(text_), placeholder ? field->placeholder()->c_str() : nullptr);
    gtk_widget_set_sensitive(text_, field->isEnabled());
    // The toolkit's own input hints follow the field's keyboard.
    const bool digits = field->keyboardType() == ui::KeyboardType::numberPad ||
                        field->keyboardType() == ui::KeyboardType::decimalPad ||
                        field->keyboardType() == ui::KeyboardType::phonePad;
    gtk_text_set_input_purpose(GTK_TEXT(text_), field->isSecureTextEntry() ? GTK_INPUT_PURPOSE_PASSWORD
                                                : digits                   ? GTK_INPUT_PURPOSE_DIGITS
                                                                           : GTK_INPUT_PURPOSE_FREE_FORM);
    gtk_text_set_input_hints(GTK_TEXT(text_), GtkInputHints(GTK_INPUT_HINT_NO_SPELLCHECK | GTK_INPUT_HINT_NO_EMOJI));
}

int TextInputBridge::apply(int start, int end, const std::string& replacement) {
    Ref<ui::TextField> field = field_.lock();
    if (!field) return start;
    const std::string before = field->textOrEmpty();
    const size_t from = utf16Offset(before, size_t(std::max(0, start)));
    const size_t to = utf16Offset(before, size_t(std::max(start, end)));
    field->applyUserEdit({from, to - from}, replacement);
    if (edited_) edited_();
    pull();
    requestDisplayPass();
    return gtk_editable_get_position(GTK_EDITABLE(text_));
}

void TextInputBridge::onInsert(GtkEditable* editable, const char* text, int length, int* position, gpointer data) {
    auto* self = static_cast<TextInputBridge*>(data);
    if (self->applying_) return;  // the field's own text being shown
    g_signal_stop_emission_by_name(editable, "insert-text");
    const std::string inserted = length < 0 ? std::string(text) : std::string(text, size_t(length));
    int start = *position, end = *position;
    if (self->pendingDelete_) {
        std::tie(start, end) = *self->pendingDelete_;
        self->pendingDelete_.reset();
    }
    *position = self->apply(start, end, inserted);
}

void TextInputBridge::onDelete(GtkEditable* editable, int start, int end, gpointer data) {
    auto* self = static_cast<TextInputBridge*>(data);
    if (self->applying_) return;
    g_signal_stop_emission_by_name(editable, "delete-text");
    const int length = int(characterCount(gtk_editable_get_text(editable)));
    if (end < 0 || end > length) end = length;
    if (start >= end) return;  // an input method's empty deletion before a composition
    // Held until the end of this dispatch: an insertion right after makes it one replacement.
    self->pendingDelete_ = std::make_pair(start, end);
    if (!self->flushSource_)
        self->flushSource_ = addIdle(
            "deleting text",
            [self] {
                self->flushSource_ = 0;
                self->flushPendingDelete();
                return false;
            },
            G_PRIORITY_HIGH);
}

void TextInputBridge::flushPendingDelete() {
    if (!pendingDelete_) return;
    const auto [start, end] = *pendingDelete_;
    pendingDelete_.reset();
    apply(start, end, "");
}

void TextInputBridge::onSelectionMoved(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<TextInputBridge*>(data);
    if (self->applying_) return;  // the field's own selection being shown
    Ref<ui::TextField> field = self->field_.lock();
    if (!field) return;
    const std::string text = field->textOrEmpty();
    GtkEditable* editable = GTK_EDITABLE(self->text_);
    if (text != gtk_editable_get_text(editable)) return;  // not the field's text (not shown yet, or made valid)
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(editable, &start, &end)) start = end = gtk_editable_get_position(editable);
    const size_t from = utf16Offset(text, size_t(std::max(0, start)));
    const size_t to = utf16Offset(text, size_t(std::max(start, end)));
    field->setSelectedTextRange(field->textRange(ui::TextPosition{from}, ui::TextPosition{to}));
}

void TextInputBridge::onFocusEnter(GtkEventControllerFocus*, gpointer data) {
    auto* self = static_cast<TextInputBridge*>(data);
    Ref<ui::TextField> field = self->field_.lock();
    if (!field || field->isFirstResponder()) return;
    if (!field->becomeFirstResponder() && self->focusRefused_) self->focusRefused_();
}

}  // namespace plat::display
