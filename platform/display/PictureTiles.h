#pragma once
// A picture's pixels split into rectangles of whole tiles (internal to platform/display): the plain
// ones (every pixel the same opaque colour), the drawn ones (the rest), and the clear ones (every
// pixel clear), which are left out. A software GL renderer samples every pixel of a texture at every
// frame; a plain area drawn as a colour costs it a fill, as a window's background does, so a
// picture keeps as textures only its drawn areas (FramePicture).
//   for (const PictureTiles::Area& area : PictureTiles::of(pixels, width, height, stride, 16)) ...
// Pure: any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::display {

class PictureTiles {
public:
    enum class Kind { Plain, Drawn };
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;  // in pixels
        Kind kind = Kind::Drawn;
        uint32_t pixel = 0;  // a plain area's pixel; 0 for a drawn one
        bool operator==(const Area&) const = default;
    };

    // `pixels`: `height` rows of `width` pixels, `stride` bytes apart, each a native 32-bit word
    // with premultiplied alpha in its top byte (cairo's ARGB32: what gdk_texture_download gives),
    // cut into `tile` x `tile` squares (smaller at the right and bottom edges). Squares of a kind
    // (and a plain one's pixel) side by side in a row join; a row's rectangle joins the one above
    // it when both span the same columns. Rows top down, each row's areas left to right.
    static std::vector<Area> of(const uint8_t* pixels, int width, int height, size_t stride, int tile);
};

}  // namespace plat::display
