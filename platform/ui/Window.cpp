/*
 * Connects a window to the application's window list and to the controller that fills it. A window
 * made through the factory is registered at once, but becomes key only through makeKeyAndVisible.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace plat::ui {

Window::Window(Rect frame) : View(frame) {}

Ref<Window> Window::make() { return make(Screen::main().bounds()); }

Ref<Window> Window::make(Rect frame) {
    PLAT_UI_MAIN();
    auto window = std::make_shared<Window>(frame);
    Application::shared().addWindow(window);
    return window;
}

Ref<ViewController> Window::rootViewController() const { return root_; }

void Window::setRootViewController(Ref<ViewController> controller) {
    PLAT_UI_MAIN();
    if (root_ == controller) return;
    // Checks isViewLoaded() first so that an old root is not loaded just to be removed, and leaves
    // its view alone if it has since moved to another superview.
    if (root_ && root_->isViewLoaded() && root_->view()->superview() == this) root_->view()->removeFromSuperview();
    root_ = std::move(controller);
    if (!root_) return;
    auto view = root_->view();
    view->setFrame(bounds());
    addSubview(view);
}

void Window::setLevel(double level) {
    PLAT_UI_MAIN();
    level_ = level;
}

void Window::makeKeyAndVisible() {
    PLAT_UI_MAIN();
    setHidden(false);
    // The constructor does not register a window, so this covers one built without make().
    Application::shared().addWindow(std::static_pointer_cast<Window>(ref()));
    Application::shared().makeKey(this);
    if (auto* observer = DisplayObserver::current()) observer->windowDidBecomeVisible(*this);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

}  // namespace plat::ui
