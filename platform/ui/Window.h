#pragma once
// A top-level view. `Window::make` registers the window with the Application (which keeps it
// until `Application::removeWindow`, or the tests' process reset); a root view controller's view
// fills the window. Presented controllers' views are added to the presenter's window (front), so
// `window()`, `convert` and tag lookups see them. Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/View.h"

namespace plat::ui {

class ViewController;

enum WindowLevel : int { kWindowLevelNormal = 0, kWindowLevelStatusBar = 1000, kWindowLevelAlert = 2000 };

class PLAT_EXPORT Window : public View {
public:
    explicit Window(Rect frame);
    // A window of `frame` (default: the screen bounds), registered with the application.
    static Ref<Window> make();
    static Ref<Window> make(Rect frame);
    std::string className() const override { return "Window"; }

    Ref<ViewController> rootViewController() const;
    // Loads the controller's view and puts it in the window, sized to it, replacing the previous root.
    void setRootViewController(Ref<ViewController> controller);

    double level() const { return level_; }
    void setLevel(double level);

    // Makes this the key window and shows it.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

private:
    Ref<ViewController> root_;
    double level_ = kWindowLevelNormal;
};

}  // namespace plat::ui
