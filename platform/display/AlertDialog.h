#pragma once
// A platform alert (ui::AlertController) presented in a mirrored window, shown as the toolkit's
// modal dialog (internal to platform/display): a window transient for the mirrored window and modal
// over it, with the alert's title, its message and one button per action, in the alert's order
// (a disabled action's button insensitive, a destructive one marked as such).
//  - a click on a button dismisses the alert and then runs the action's handler, as the platform
//    does when a person picks an action;
//  - closing the dialog (the window manager's close button, or Escape) is the alert's cancel: its
//    cancel-style action when it has one, otherwise the alert is only dismissed and no handler runs;
//  - a choice is carried out from the main queue, outside the toolkit's signal, once per dialog;
//    the dialog hides at once and closes when its owner sees the alert is no longer presented;
//  - an action's handler that throws is stopped there and logged by the exception's type (the loop
//    runs on; the alert is dismissed already).
// The dialog holds its alert weakly. Main thread only; owned by its WindowMirror.

#include <gtk/gtk.h>

#include <vector>

#include "platform/display/SignalConnection.h"
#include "platform/ui/AlertController.h"

namespace plat::display {

class AlertDialog {
public:
    AlertDialog(ui::AlertController& alert, GtkWindow* parent);
    ~AlertDialog();
    AlertDialog(const AlertDialog&) = delete;
    AlertDialog& operator=(const AlertDialog&) = delete;

    GtkWindow* window() const { return window_; }
    // Whether this dialog shows `alert` (false once its alert is gone).
    bool shows(const ui::AlertController* alert) const { return alert && alert_.lock().get() == alert; }

    // The action closing the dialog stands for: the alert's first cancel-style action, or null
    // (the alert is only dismissed).
    static Ref<ui::AlertAction> cancelAction(const ui::AlertController& alert);

private:
    void onClicked(GtkButton* button);
    gboolean onCloseRequest();
    gboolean onKey(guint keyval);
    // Dismisses the alert, then runs `action` (null: nothing runs), from the main queue.
    void choose(Ref<ui::AlertAction> action);

    Weak<ui::AlertController> alert_;
    GtkWindow* window_ = nullptr;
    bool chosen_ = false;
    std::vector<SignalConnection> signals_;
};

}  // namespace plat::display
