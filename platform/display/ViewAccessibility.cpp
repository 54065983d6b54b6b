/*
 * Chooses a view's role and sends its proxy only the values that differ from a record of what was
 * sent before. The record is updated together with each send, so it holds true only while it stays
 * with the same proxy.
 */
#include "platform/display/ViewAccessibility.h"

#include "platform/display/ViewKindDescription.h"
#include "platform/display/ViewShown.h"
#include "platform/display/Widgets.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/Button.h"

namespace plat::display {

GtkAccessibleRole accessibleRole(const ui::View& view) {
    const GtkAccessibleRole role = describe(layout::kindOf(view)).role;
    if (role != GTK_ACCESSIBLE_ROLE_PRESENTATION) return role;
    // An identifier counts when it is not empty, a label as soon as it is set, even to empty text.
    if (!view.accessibilityIdentifier().empty() || view.accessibilityLabel()) return GTK_ACCESSIBLE_ROLE_GROUP;
    return GTK_ACCESSIBLE_ROLE_PRESENTATION;
}

void tellAccessible(const ui::View& view, layout::ViewKind kind, GtkWidget* proxy, AccessibleState& told) {
    if (told.identifier != view.accessibilityIdentifier()) {
        told.identifier = view.accessibilityIdentifier();
        setProxyIdentifier(proxy, told.identifier);
    }
    const auto given = view.accessibilityLabel();
    // A label that is set wins even when empty; the kind's text is built only without one.
    std::string label = given ? *given : describe(kind).spokenText(view);
    if (told.label != label) {
        told.label = std::move(label);
        gtk_accessible_update_property(GTK_ACCESSIBLE(proxy), GTK_ACCESSIBLE_PROPERTY_LABEL, told.label.c_str(), -1);
    }
    const bool hidden = !shownInTree(view);
    if (told.hidden != hidden) {
        told.hidden = hidden;
        gtk_accessible_update_state(GTK_ACCESSIBLE(proxy), GTK_ACCESSIBLE_STATE_HIDDEN, hidden, -1);
    }
    // The cast relies on `kind` being the view's own; for a kind that is no control,
    // `told.disabled` stays as it was.
    if (auto* control = layout::isControl(kind) ? static_cast<const ui::Control*>(&view) : nullptr;
        control && told.disabled != !control->isEnabled()) {
        told.disabled = !control->isEnabled();
        gtk_accessible_update_state(GTK_ACCESSIBLE(proxy), GTK_ACCESSIBLE_STATE_DISABLED, told.disabled, -1);
    }
}

// Compares with no record and updates none, so a proxy reset here must next be paired with a
// default AccessibleState, whose values match these.
void tellNothing(GtkWidget* proxy) {
    setProxyIdentifier(proxy, "");
    gtk_accessible_update_property(GTK_ACCESSIBLE(proxy), GTK_ACCESSIBLE_PROPERTY_LABEL, "", -1);
    gtk_accessible_update_state(GTK_ACCESSIBLE(proxy), GTK_ACCESSIBLE_STATE_HIDDEN, FALSE,
                                GTK_ACCESSIBLE_STATE_DISABLED, FALSE, -1);
}

}  // namespace plat::display
