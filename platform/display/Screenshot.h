#pragma once
// A mirrored window's content rendered in-process to pixels (the window's own renderer; no X
// capture, no files unless asked). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/Color.h"

namespace plat::ui {
class Window;
}

namespace plat::display {

struct PLAT_EXPORT Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, not premultiplied

    // The colour at (x, y); clear outside the image.
    ui::Color at(int x, int y) const;
    // Writes a PNG (for looking at a failure); returns whether it was written.
    bool savePng(const std::string& path) const;
};

// The window's current drawing (after the next frame was drawn), or nothing when the window is
// not shown or not yet mapped.
PLAT_EXPORT std::optional<Pixels> capture(const ui::Window& window);

}  // namespace plat::display
