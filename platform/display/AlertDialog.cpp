#include "platform/display/AlertDialog.h"

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"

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
        g_signal_connect(button, "clicked", G_CALLBACK(&AlertDialog::onClicked), this);
        gtk_box_append(GTK_BOX(row), button);
    }
    if (!actions.empty()) gtk_box_append(GTK_BOX(box), row);
    gtk_window_set_child(window_, box);

    g_signal_connect(window_, "close-request", G_CALLBACK(&AlertDialog::onCloseRequest), this);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(&AlertDialog::onKey), this);
    gtk_widget_add_controller(GTK_WIDGET(window_), keys);
    gtk_window_present(window_);
}

void AlertDialog::onClicked(GtkButton* button, gpointer data) {
    auto* self = static_cast<AlertDialog*>(data);
    Ref<ui::AlertController> shown = self->alert_.lock();
    if (!shown) return;
    auto* chosen = static_cast<ui::AlertAction*>(g_object_get_data(G_OBJECT(button), kActionKey));
    for (const auto& action : shown->actions())
        if (action.get() == chosen && action->isEnabled()) self->choose(action);
}

gboolean AlertDialog::onCloseRequest(GtkWindow*, gpointer data) {
    auto* self = static_cast<AlertDialog*>(data);
    if (Ref<ui::AlertController> shown = self->alert_.lock()) self->choose(cancelAction(*shown));
    return TRUE;  // the dialog closes when the alert is no longer presented
}

gboolean AlertDialog::onKey(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
    if (keyval != GDK_KEY_Escape) return FALSE;
    gtk_window_close(static_cast<AlertDialog*>(data)->window_);
    return TRUE;
}

AlertDialog::~AlertDialog() {
    // Signal handlers first: destroying the window must not reach this object.
    std::vector<GtkWidget*> widgets{GTK_WIDGET(window_)};
    for (size_t i = 0; i < widgets.size(); ++i) {
        g_signal_handlers_disconnect_by_data(widgets[i], this);
        for (GtkWidget* child = gtk_widget_get_first_child(widgets[i]); child;
             child = gtk_widget_get_next_sibling(child))
            widgets.push_back(child);
    }
    GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(window_));
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        GObject* controller = G_OBJECT(g_list_model_get_item(controllers, i));
        g_signal_handlers_disconnect_by_data(controller, this);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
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
        alert->dismiss(true);
        if (action) action->perform();
    });
}

}  // namespace plat::display
