/*
 * Sorts a picture's tiles into clear, plain and drawn by comparing their pixels, then merges like
 * neighbours into larger rectangles. Each row of tiles is first joined sideways into runs. A run
 * then either lengthens the matching rectangle in `open`, which holds those that reach down to
 * this row, or starts a new one. Rectangles that no run lengthened are finished and move to
 * `done`.
 */
#include "platform/display/PictureTiles.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace plat::display {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// One tile's kind: a plain pixel, clear (nothing), or drawn.
struct Tile {
    bool clear = false;
    PictureTiles::Kind kind = PictureTiles::Kind::Drawn;
    uint32_t pixel = 0;
    bool operator==(const Tile&) const = default;
};

uint32_t pixelAt(const uint8_t* pixels, size_t stride, int x, int y) {
    uint32_t pixel;
    // Copied bytewise, so the buffer needs no particular alignment.
    std::memcpy(&pixel, pixels + size_t(y) * stride + size_t(x) * 4, sizeof pixel);
    return pixel;
}

Tile tileAt(const uint8_t* pixels, size_t stride, int x0, int y0, int x1, int y1) {
    const uint32_t first = pixelAt(pixels, stride, x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixelAt(pixels, stride, x, y) != first) return Tile{};
    if (first == 0) return Tile{true, PictureTiles::Kind::Drawn, 0};
    // A uniform half-clear tile stays drawn: a colour node would round it differently.
    if ((first & kOpaque) != kOpaque) return Tile{};
    return Tile{false, PictureTiles::Kind::Plain, first};
}

}  // namespace

std::vector<PictureTiles::Area> PictureTiles::of(const uint8_t* pixels, int width, int height, size_t stride,
                                                 int tile) {
    std::vector<Area> done;
    // Bad sizes, or a stride shorter than a row, give an empty list before any pixel is read.
    if (!pixels || width <= 0 || height <= 0 || tile <= 0 || stride < size_t(width) * 4) return done;
    // Rectangles still growing downwards, and the row's runs.
    std::vector<Area> open, runs;
    for (int y = 0; y < height; y += tile) {
        const int bottom = std::min(height, y + tile);
        runs.clear();
        std::optional<Tile> last;
        for (int x = 0; x < width; x += tile) {
            const int right = std::min(width, x + tile);
            const Tile here = tileAt(pixels, stride, x, y, right, bottom);
            // With 16 pixel tiles, a 40 wide row of one colour grows from 16 to 32 to 40. A clear
            // tile also becomes `last`, so the tiles on either side of it stay separate runs.
            if (last && *last == here && !here.clear)
                runs.back().width = right - runs.back().x;
            else if (!here.clear)
                runs.push_back(Area{x, y, right - x, bottom - y, here.kind, here.pixel});
            last = here;
        }
        std::vector<Area> next;
        for (Area& run : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&](const Area& a) {
                return a.x == run.x && a.width == run.width && a.kind == run.kind && a.pixel == run.pixel;
            });
            if (above != open.end()) {
                above->height = bottom - above->y;
                next.push_back(*above);
                // Taken out so that what remains in `open` after the loop is exactly what this row
                // did not continue.
                open.erase(above);
            } else {
                next.push_back(run);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // Rectangles finish in the order of their bottoms, so a tall one lands after shorter ones that
    // began below its top.
    std::stable_sort(done.begin(), done.end(),
                     [](const Area& a, const Area& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return done;
}

}  // namespace plat::display
