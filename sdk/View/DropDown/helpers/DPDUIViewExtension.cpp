/*
 * Adds constraints written as visual-format strings, and finds a view's place in its window and
 * the window to show things in.
 */
#include "sdk/View/DropDown/helpers/DPDUIViewExtension.h"

#include "platform/ui/Application.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Window.h"

namespace vemo {

void addConstraints(plat::ui::View& receiver, const std::string& format,
                    const std::map<std::string, plat::Ref<plat::ui::View>>& views) {
    receiver.addConstraints(plat::ui::constraintsWithVisualFormat(format, views));
}

void addUniversalConstraints(plat::ui::View& receiver, const std::string& format,
                             const std::map<std::string, plat::Ref<plat::ui::View>>& views) {
    // The format must carry no axis of its own: "|[tableView]|" becomes "H:|[tableView]|" and then
    // "V:|[tableView]|".
    addConstraints(receiver, "H:" + format, views);
    addConstraints(receiver, "V:" + format, views);
}

std::optional<plat::ui::Rect> windowFrame(const plat::ui::View& view) {
    auto* parent = view.superview();
    if (!parent) return std::nullopt;
    // A frame is expressed in the superview's coordinates, so the superview has to do the
    // converting; the null target stands for the window.
    return parent->convert(view.frame(), nullptr);
}

plat::ui::Window* visibleWindow() {
    auto& app = plat::ui::Application::shared();
    if (auto* key = app.keyWindow()) return key;
    auto windows = app.windows();
    // Walked from the end because the front-most window comes last; windows at other levels, such
    // as alerts, are passed over.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->level() == double(plat::ui::kWindowLevelNormal)) return it->get();
    return nullptr;
}

}  // namespace vemo
