#include "sdk/View/LibraryNibs.h"

namespace vemo {

// The drop-down list's row cells ("DropDownCell", "DropDownImageCell").
void registerDropDownNibs() {}

}  // namespace vemo
