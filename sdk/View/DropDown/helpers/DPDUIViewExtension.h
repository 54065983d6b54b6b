#pragma once
// Window and constraint helpers of the drop-down list.
//  - `addConstraints(receiver, format, views)`: the constraints of one visual-format string
//    ("H:|[name]|" or "V:|[name]|") added to `receiver`;
//  - `addUniversalConstraints(receiver, format, views)`: the same format along both axes, horizontal
//    first ("|[tableView]|": the view fills its superview); neither switches off the views'
//    autoresizing translation (callers do);
//  - `windowFrame(view)`: the view's frame in its window's coordinates; nothing without superview;
//  - `visibleWindow()`: the key window, else the front-most window of exactly the normal level,
//    else nothing.
// Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"

#include <map>
#include <optional>
#include <string>

namespace plat::ui {
class View;
class Window;
}  // namespace plat::ui

namespace vemo {

void addConstraints(plat::ui::View& receiver, const std::string& format,
                    const std::map<std::string, plat::Ref<plat::ui::View>>& views);
void addUniversalConstraints(plat::ui::View& receiver, const std::string& format,
                             const std::map<std::string, plat::Ref<plat::ui::View>>& views);
std::optional<plat::ui::Rect> windowFrame(const plat::ui::View& view);
plat::ui::Window* visibleWindow();

}  // namespace vemo
