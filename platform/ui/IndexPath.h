#pragma once
// A row position in a table: section and row. Value; any thread.

#include "platform/foundation/Export.h"

namespace plat::ui {

struct PLAT_EXPORT IndexPath {
    int section = 0;
    int row = 0;
    static IndexPath make(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace plat::ui
