/*
 * Applies a new window size from the outside in: the window's frame first, then the screen, the
 * views and the orientation, since the later steps read the window's updated bounds.
 */
#include "platform/display/WindowSize.h"

#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace plat::display {

void followWindowSize(ui::Window& window, ui::Size size) {
    if (size.width <= 0 || size.height <= 0 || window.frame().size == size) return;
    window.setFrame(ui::Rect(window.frame().origin, size));
    ui::Screen::main().setBounds({0, 0, size.width, size.height});
    // A root view not loaded yet is left alone, so a resize does not ask for it early.
    if (auto root = window.rootViewController(); root && root->isViewLoaded()) {
        auto view = root->view();
        if (view->translatesAutoresizingMaskIntoConstraints()) view->setFrame(window.bounds());
    }
    for (const auto& sub : window.subviews())
        if (sub->translatesAutoresizingMaskIntoConstraints() && sub->frame().origin == ui::Point{0, 0})
            sub->setFrame(window.bounds());
    window.setNeedsLayout();
    // A square window counts as portrait.
    const auto orientation =
        size.width > size.height ? ui::DeviceOrientation::landscapeLeft : ui::DeviceOrientation::portrait;
    ui::Device::current().setOrientation(orientation);
}

}  // namespace plat::display
