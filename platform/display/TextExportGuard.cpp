#include "platform/display/TextExportGuard.h"

#include <string>

#include "platform/display/PrimaryWithdrawal.h"
#include "platform/display/TextInputBridge.h"
#include "platform/ui/TextField.h"

namespace plat::display {

namespace {

// What the widget offers for its selection, as it shows it (a hidden text as its mask characters);
// false without a selection.
bool offeredText(GtkText* widget, std::string& text) {
    GtkEditable* editable = GTK_EDITABLE(widget);
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(editable, &start, &end) || start == end) return false;
    if (gtk_text_get_visibility(widget)) {
        gchar* chars = gtk_editable_get_chars(editable, start, end);
        text = chars ? chars : "";
        g_free(chars);
        return true;
    }
    gchar mask[6] = {};
    const gint length = g_unichar_to_utf8(gtk_text_get_invisible_char(widget), mask);
    text.clear();
    for (int i = start; i < end; ++i) text.append(mask, size_t(length));
    return true;
}

}  // namespace

TextExportGuard::TextExportGuard(TextInputBridge& bridge) : bridge_(bridge) {
    GtkWidget* text = bridge_.widget();
    // Run before the toolkit's own handlers (the signals run theirs last), which they stop.
    for (const char* signal : {"copy-clipboard", "cut-clipboard"})
        signals_.push_back(
            SignalConnection::connect(text, signal, "keeping a field's text off the clipboard",
                                      [this, signal](GtkText* widget) { onCopyOrCut(GTK_WIDGET(widget), signal); }));
    // The toolkit claims the primary selection for a selection however it was made: the claim
    // itself is watched.
    signals_.push_back(SignalConnection::connect(gtk_widget_get_primary_clipboard(text), "changed",
                                                 "keeping a field's text out of the primary selection",
                                                 [this](GdkClipboard* primary) { onPrimaryChanged(primary); }));
    // Seen before the widget's own gestures (they handle the bubbling phase).
    presses_ = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(presses_, GTK_PHASE_CAPTURE);
    signals_.push_back(SignalConnection::connect(
        presses_, "event", "keeping a field's text from being dragged",
        [this](GtkEventControllerLegacy*, GdkEvent* event) -> gboolean {
            onPress(event);
            return GDK_EVENT_PROPAGATE;
        },
        GDK_EVENT_PROPAGATE));
    gtk_widget_add_controller(text, presses_);
}

TextExportGuard::~TextExportGuard() {
    signals_.clear();
    gtk_widget_remove_controller(bridge_.widget(), presses_);
}

bool TextExportGuard::exports() const noexcept {
    try {
        Ref<ui::TextField> field = bridge_.field();
        if (!field || field->isSecureTextEntry()) return false;
        return field->canPerformAction(ui::EditAction::copy, nullptr);
    } catch (...) {  // NOLINT: a field that cannot answer keeps its text
        return false;
    }
}

void TextExportGuard::onCopyOrCut(GtkWidget* text, const char* signal) {
    if (exports()) return;
    g_signal_stop_emission_by_name(text, signal);
    gtk_widget_error_bell(text);
}

bool TextExportGuard::holdsOurSelection(GdkClipboard* primary) const {
    if (!gdk_clipboard_is_local(primary)) return false;
    GdkContentProvider* content = gdk_clipboard_get_content(primary);
    std::string ours;
    if (!content || !offeredText(GTK_TEXT(bridge_.widget()), ours)) return false;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    bool same = false;
    if (gdk_content_provider_get_value(content, &value, nullptr)) {
        const char* offered = g_value_get_string(&value);
        same = offered && ours == offered;
    }
    g_value_unset(&value);
    return same;
}

void TextExportGuard::onPrimaryChanged(GdkClipboard* primary) {
    // Within the claim: the display server has heard of it, but an answer to another program's
    // request waits for the main loop, and then offers nothing.
    if (!holdsOurSelection(primary) || exports()) return;
    withdrawKeepingSelection(primary, gdk_clipboard_get_content(primary));
}

void TextExportGuard::onPress(GdkEvent* event) {
    if (gdk_event_get_event_type(event) != GDK_BUTTON_PRESS ||
        gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY ||
        (gdk_event_get_modifier_state(event) & GDK_SHIFT_MASK))
        return;
    GtkEditable* editable = GTK_EDITABLE(bridge_.widget());
    int start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(editable, &start, &end) || exports()) return;
    // The press then lands outside any selection: it places the caret, and a drag from it selects
    // instead of carrying the text away.
    const int caret = gtk_editable_get_position(editable);
    gtk_editable_select_region(editable, caret, caret);
}

}  // namespace plat::display
