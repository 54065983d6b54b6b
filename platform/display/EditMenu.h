#pragma once
// The edit menu of one text field's editing widget (internal to platform/display): a popover at the
// pointer (a secondary click) or at the caret (the context-menu key, Shift+F10) offering, of cut,
// copy, paste and select all, only what the field allows (`TextField::canPerformAction`, where the
// library's edit-menu filter answers for its own fields) and what applies now (cut and copy a
// selection, paste text on the clipboard, select all a text not yet wholly selected); nothing to
// offer, nothing opens. The toolkit's own menu of the widget never opens.
// The items act through the field's own edit path (shouldChangeCharacters, masks, filters), the one
// typed text takes: paste replaces the selection by the clipboard's text once it is read (when the
// field still edits), cut deletes the selection; copy and cut put the field's selected text on the
// clipboard; select all selects the field's text. Each item asks the field again when chosen.
// Main thread only; owned by the field's TextInputBridge, whose widget outlives it.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/SignalConnection.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextInput.h"

namespace plat::display {

class TextInputBridge;

class EditMenu {
public:
    explicit EditMenu(TextInputBridge& bridge);
    ~EditMenu();
    EditMenu(const EditMenu&) = delete;
    EditMenu& operator=(const EditMenu&) = delete;

    // Opens the menu at `at` (the widget's coordinates) or, without a point, at the caret; makes
    // the field first responder first. False when the field refuses or nothing is on offer.
    bool open(std::optional<ui::Point> at);
    // Whether the menu is open.
    bool isOpen() const;
    // Keeps an open menu on its widget (called when the widget was allocated).
    void present();
    // Carries out `action` when the field allows it and it applies; returns whether it did.
    bool perform(ui::EditAction action);

private:
    // An item of the open menu was chosen.
    void chosen(GtkButton* item);
    bool applies(ui::EditAction action);
    std::string selectedText();
    void close();

    TextInputBridge& bridge_;
    GtkGesture* secondaryClick_ = nullptr;
    GtkWidget* popover_ = nullptr;
    std::shared_ptr<EditMenu*> self_;  // what a clipboard read still under way finds, while alive
    SignalConnection pressed_;  // the secondary click
    std::vector<SignalConnection> menuSignals_;  // the open menu's
};

}  // namespace plat::display
