#pragma once
// Keeps the text of a field that will not give it away inside the window (internal to
// platform/display), as a password entry does, while its widget still shows the text, selects
// within it and takes pastes. A field keeps its text when it is a secure entry or refuses to copy
// it (`TextField::canPerformAction(copy)` false; the library refuses it for the card number, the
// security code and the fields its payment description marks sensitive); asked at each event, so a
// field that changes its mind is followed. Then nothing of its text leaves the widget:
//  - copy and cut (Ctrl+C, Ctrl+X, Ctrl+Insert, Shift+Delete, the toolkit's clipboard actions, all
//    of which emit the widget's copy-clipboard and cut-clipboard) are stopped, with the toolkit's
//    error bell, and the selection stays;
//  - the primary selection (what a middle click pastes in another program) the toolkit claims for
//    the widget's selected text, however it was made (keys, pointer, in code), is withdrawn within
//    the claim, before another program can be answered: the display's primary selection then
//    offers nothing, and the person's selection stays (PrimaryWithdrawal.h);
//  - a press of the primary button inside the selection, which would start dragging the selected
//    text out, first empties the selection, so the press places the caret (and a drag selects).
// When in doubt (the field gone, its answer failed), the text stays in. Other fields' widgets are
// left as the toolkit makes them. Main thread only; owned by the field's TextInputBridge, whose
// widget outlives it.

#include <gtk/gtk.h>

#include <vector>

#include "platform/display/SignalConnection.h"

namespace plat::display {

class TextInputBridge;

class TextExportGuard {
public:
    explicit TextExportGuard(TextInputBridge& bridge);
    ~TextExportGuard();
    TextExportGuard(const TextExportGuard&) = delete;
    TextExportGuard& operator=(const TextExportGuard&) = delete;

    // Whether the field's text may leave the window now (false when the field cannot say).
    bool exports() const noexcept;

private:
    void onCopyOrCut(GtkWidget* text, const char* signal);
    void onPrimaryChanged(GdkClipboard* primary);
    void onPress(GdkEvent* event);
    // Whether the primary selection's content offers this widget's selection (as the widget shows
    // it: a secure entry's mask characters).
    bool holdsOurSelection(GdkClipboard* primary) const;

    TextInputBridge& bridge_;
    GtkEventController* presses_ = nullptr;  // the widget's
    std::vector<SignalConnection> signals_;
};

}  // namespace plat::display
