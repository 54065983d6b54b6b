#pragma once
// A person's scrolling in one mirrored window (internal to platform/display), with the toolkit's
// own event controllers on the canvas; every move goes to the platform's scroll view (its content
// offset, which drawing, hit-testing and the text widgets' places follow):
//  - the wheel and the touchpad: discrete wheel clicks (buttons 4 to 7) and smooth deltas, in
//    wheel clicks (a click moves by the view's height to the power 2/3, as the toolkit's scrolled
//    windows do) or in pixels; Shift turns a vertical wheel horizontal. The innermost scroll view
//    under the pointer that can move that way takes it (ContentScrolling);
//  - dragging with the primary button: past the toolkit's drag threshold the content follows the
//    pointer, and the press is no click (a drag that starts in a text field selects text there);
//  - keys, when no open menu or page takes them: Page Up and Page Down move by a page (the view's
//    height less a line), Home and End (while no field edits: a field keeps them for its caret)
//    go to the content's start and end, in the scroll view of the editing field, else the
//    window's tallest one that scrolls.
// Main thread only; owned by its WindowMirror, after which it goes.

#include <gtk/gtk.h>

#include <vector>

#include "platform/display/SignalConnection.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace plat::ui {
class ScrollView;
}

namespace plat::display {

class WindowMirror;

class ScrollInput {
public:
    explicit ScrollInput(WindowMirror& mirror);
    ~ScrollInput();
    ScrollInput(const ScrollInput&) = delete;
    ScrollInput& operator=(const ScrollInput&) = delete;

    // A scroll of (dx, dy) at the pointer, in wheel clicks or in pixels; true when a view moved.
    bool wheel(double dx, double dy, bool inPixels, bool shift);
    // The key handling above; true when the key was taken.
    bool key(guint keyval, GdkModifierType state);

private:
    ui::ScrollView* keyboardScroller() const;
    void dragBegin(double x, double y);
    void dragUpdate(double dx, double dy);
    void moved();

    WindowMirror& mirror_;
    GtkEventController* wheel_ = nullptr;
    GtkEventController* motion_ = nullptr;
    GtkGesture* drag_ = nullptr;
    GtkEventController* keys_ = nullptr;
    ui::Point pointer_;
    // The drag under way: where it started, the offsets it moves from.
    ui::Point dragStart_;
    bool dragging_ = false;
    Weak<ui::ScrollView> dragX_, dragY_;
    ui::Point dragFromX_, dragFromY_;
    std::vector<SignalConnection> signals_;
};

}  // namespace plat::display
