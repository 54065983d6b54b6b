#pragma once
// The library's nibs. Every nib is a builder in the platform's nib registry; each screen area
// registers its own builders in a `register…Nibs()` function listed in LibraryNibs.cpp.
//  - `registerLibraryNibs()` registers every listed builder whose name is not registered yet
//    (a builder a test registered itself is kept) and installs the library's edit-menu filter.
//    Cheap and idempotent; it runs before every library nib load, so nothing needs to call it at
//    start-up (tests may call it to look at the registry).
//  - `loadLibraryNib(name, owner)` / `libraryNib(name)`: the nib of that name from the library's
//    own bundle (`BundleUtil::getBundle()`), after `registerLibraryNibs()`. A missing nib gives
//    nothing (and is recorded by the registry as a packaging fault).
// Main thread only (the registry is).

#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Nib.h"

#include <string>
#include <vector>

namespace plat::ui {
class Label;
}

namespace vemo {

void registerLibraryNibs();
std::vector<plat::Ref<plat::Object>> loadLibraryNib(const std::string& name, plat::Object* owner);
plat::Ref<plat::ui::Nib> libraryNib(const std::string& name);
// For the areas' registration functions: registers `builder` under `name` unless a builder of that
// name is registered already.
void registerNibIfMissing(const std::string& name, plat::ui::NibBuilder builder);
// For the builders: a label of that frame in the system font of that size.
plat::Ref<plat::ui::Label> makeNibLabel(plat::ui::Rect frame, double fontSize);

}  // namespace vemo
