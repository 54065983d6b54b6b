#pragma once
// Real X input for the display tests: key presses, typing and clicks sent through XTest (libxdo)
// to the virtual display, as a person's keyboard and mouse would; the toolkit receives them as
// ordinary events. Positions are in the mirrored window's coordinates. Main thread only.

#include <string>

#include "platform/ui/Geometry.h"

namespace plat::ui {
class Window;
class View;
}  // namespace plat::ui

namespace vemo::test {

class XInput {
public:
    explicit XInput(const plat::ui::Window& window);
    // Input to an X window of any program (its id), positions in its coordinates.
    explicit XInput(unsigned long xWindow);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool ready() const { return xdo_ != nullptr && window_ != 0; }
    // Moves the pointer there and clicks a button (1 primary, 3 secondary).
    void click(plat::ui::Point point, int button = 1);
    // Clicks the middle of the view as it is drawn.
    void click(const plat::ui::View& view);
    // Turns the wheel `clicks` notches with the pointer at `point`: X buttons 4 (up), 5 (down),
    // 6 (left) and 7 (right).
    void wheel(plat::ui::Point point, int button, int clicks = 1);
    // Presses the primary button at `from`, moves to `to` in a few steps and releases there.
    void drag(plat::ui::Point from, plat::ui::Point to);
    // Types `text` key by key.
    void type(const std::string& text);
    // Clicks the middle of a toolkit widget (`GtkWidget*`) in the window or popup showing it (a
    // dialog's button, a menu's item), once that has drawn a frame; false when it is not shown.
    static bool clickWidget(void* widget, int button = 1);
    // Resizes the window as a window manager does (a configure request to the X server).
    void resize(int width, int height);
    // Key combinations in xdotool's names ("Tab", "shift+Tab", "ctrl+v", "Escape", "Return").
    void keys(const std::string& sequence);
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void requestClose();

    // The visible X window of process `pid` whose name matches `namePattern` (a regular
    // expression, "^Payment$"), or 0.
    static unsigned long findWindow(const std::string& namePattern, int pid);

private:
    void* xdo_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace vemo::test
