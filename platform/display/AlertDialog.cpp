#include "platform/display/AlertDialog.h"

#include <gdk/gdkkeysyms.h>

#include <string>

#include "platform/dispatch/MainQueue.h"
#include "platform/display/LoopGuard.h"

namespace plat::display {

namespace {

constexpr char kActionKey[] = "vemo-alert-action";

GtkWidget* textLabel(const std::string& text, bool bold) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    if (bold) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        gtk_label_set_attributes(GTK_LABEL(label), attributes);
        pango_attr_list_unref(attributes);
    }
    return label;
}

}  // namespace

Ref<ui::AlertAction> AlertDialog::cancelAction(const ui::AlertController& alert) {
    for (const auto& action : alert.actions())
        if (action->style() == ui::AlertActionStyle::cancel) return action;
    return nullptr;
}

AlertDialog::AlertDialog(ui::AlertController& alert, GtkWindow* parent)
    : alert_(std::static_pointer_cast<ui::AlertController>(alert.shared_from_this())) {
    window_ = GTK_WINDOW(gtk_window_new());
    g_object_ref(window_);
    gtk_window_set_title(window_, alert.title().value_or("").c_str());
    gtk_window_set_resizable(window_, FALSE);
    gtk_window_set_default_size(window_, 300, -1);
    if (parent) {
        gtk_window_set_transient_for(window_, parent);
        gtk_window_set_destroy_with_parent(window_, TRUE);
    }
    gtk_window_set_modal(window_, TRUE);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    for (auto side : {&gtk_widget_set_margin_top, &gtk_widget_set_margin_bottom, &gtk_widget_set_margin_start,
                      &gtk_widget_set_margin_end})
        side(box, 20);
    if (alert.title() && !alert.title()->empty()) gtk_box_append(GTK_BOX(box), textLabel(*alert.title(), true));
    if (alert.message() && !alert.message()->empty()) gtk_box_append(GTK_BOX(box), textLabel(*alert.message(), false));
    // Two actions side by side, more one above the other (as an alert lays them out).
    const auto& actions = alert.actions();
    GtkWidget* row = gtk_box_new(actions.size() <= 2 ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 8);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_widget_set_margin_top(row, 8);
    for (const auto& action : actions) {
        GtkWidget* button = gtk_button_new_with_label(action->title().c_str());
        gtk_widget_set_hexpand(button, TRUE);
        gtk_widget_set_sensitive(button, action->isEnabled());
        if (action->style() == ui::AlertActionStyle::destructive)
            gtk_widget_add_css_class(button, "destructive-action");
        g_object_set_data(G_OBJECT(button), kActionKey, action.get());
        signals_.push_back(SignalConnection::connect(button, "clicked", "an alert's button",
                                                     [this](GtkButton* clicked) { onClicked(clicked); }));
        gtk_box_append(GTK_BOX(row), button);
    }
    if (!actions.empty()) gtk_box_append(GTK_BOX(box), row);
    gtk_window_set_child(window_, box);

    // The dialog closes when the alert is no longer presented, also when closing it failed.
    signals_.push_back(SignalConnection::connect(
        window_, "close-request", "closing an alert", [this](GtkWindow*) -> gboolean { return onCloseRequest(); },
        TRUE));
    GtkEventController* keys = gtk_event_controller_key_new();
    signals_.push_back(SignalConnection::connect(
        keys, "key-pressed", "a key in an alert",
        [this](GtkEventControllerKey*, guint keyval, guint, GdkModifierType) -> gboolean { return onKey(keyval); },
        FALSE));
    gtk_widget_add_controller(GTK_WIDGET(window_), keys);
    gtk_window_present(window_);
}

void AlertDialog::onClicked(GtkButton* button) {
    Ref<ui::AlertController> shown = alert_.lock();
    if (!shown) return;
    auto* chosen = static_cast<ui::AlertAction*>(g_object_get_data(G_OBJECT(button), kActionKey));
    for (const auto& action : shown->actions())
        if (action.get() == chosen && action->isEnabled()) choose(action);
}

gboolean AlertDialog::onCloseRequest() {
    if (Ref<ui::AlertController> shown = alert_.lock()) choose(cancelAction(*shown));
    return TRUE;  // the dialog closes when the alert is no longer presented
}

gboolean AlertDialog::onKey(guint keyval) {
    if (keyval != GDK_KEY_Escape) return FALSE;
    gtk_window_close(window_);
    return TRUE;
}

AlertDialog::~AlertDialog() {
    // Signal handlers first: destroying the window must not reach this object.
    signals_.clear();
    // The parent (the mirror's window) is alive now; the toolkit would undo the relation only
    // when the dialog is finalized, whoever holds it then.
    gtk_window_set_transient_for(window_, nullptr);
    gtk_window_destroy(window_);
    g_object_unref(window_);
}

void AlertDialog::choose(Ref<ui::AlertAction> action) {
    if (chosen_) return;
    chosen_ = true;
    gtk_widget_set_visible(GTK_WIDGET(window_), FALSE);
    Weak<ui::AlertController> weak = alert_;
    MainQueue::async([weak, action] {
        Ref<ui::AlertController> alert = weak.lock();
        // Dismissed meanwhile by the application: nothing to choose any more.
        if (!alert || !alert->presentingViewController()) return;
        // Run by the main queue for the toolkit's signal: what the action's handler throws stops
        // here, logged by its type; the alert is gone either way.
        guarded("an alert's action", [&] {
            alert->dismiss(true);
            if (action) action->perform();
        });
    });
}

}  // namespace plat::display
