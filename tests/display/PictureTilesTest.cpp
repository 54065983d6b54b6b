// A picture's pixels cut into tiles: plain squares become colour areas, the rest drawn areas, clear
// squares nothing; squares of a kind join into rectangles, and the areas cover every pixel that is
// not clear exactly once.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display/PictureTiles.h"

namespace vemo::test {
namespace {

using plat::display::PictureTiles;
using Kind = PictureTiles::Kind;

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlue = 0xFF2030A0, kHalf = 0x80402010, kClear = 0;

// A picture `width` x `height` of `fill`, with the given pixels changed, rows padded by 2 pixels.
struct Picture {
    int width, height;
    std::vector<uint32_t> words;
    Picture(int w, int h, uint32_t fill) : width(w), height(h), words(size_t((w + 2) * h), fill) {}
    Picture& set(int x, int y, uint32_t pixel) {
        words[size_t(y * (width + 2) + x)] = pixel;
        return *this;
    }
    Picture& fill(int x0, int y0, int x1, int y1, uint32_t pixel) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, pixel);
        return *this;
    }
    std::vector<PictureTiles::Area> areas(int tile) const {
        return PictureTiles::of(reinterpret_cast<const uint8_t*>(words.data()), width, height, size_t(width + 2) * 4,
                                tile);
    }
};

PictureTiles::Area plain(int x, int y, int w, int h, uint32_t pixel) { return {x, y, w, h, Kind::Plain, pixel}; }
PictureTiles::Area drawn(int x, int y, int w, int h) { return {x, y, w, h, Kind::Drawn, 0}; }

TEST(PictureTilesTest, PlainSquaresBecomeColoursAndTheRestDrawnRectangles) {
    struct Case {
        const char* name;
        Picture picture;
        int tile;
        std::vector<PictureTiles::Area> areas;
    };
    const Case cases[] = {
        {"all one colour", Picture(8, 6, kWhite), 4, {plain(0, 0, 8, 6, kWhite)}},
        {"all clear", Picture(8, 6, kClear), 4, {}},
        // One pixel off in the middle square: the squares around it join above, beside and below.
        {"one pixel drawn",
         Picture(12, 12, kWhite).set(5, 6, kBlue),
         4,
         {plain(0, 0, 12, 4, kWhite), plain(0, 4, 4, 4, kWhite), drawn(4, 4, 4, 4), plain(8, 4, 4, 4, kWhite),
          plain(0, 8, 12, 4, kWhite)}},
        // Edge squares are cut at the picture's edge; two colours side by side stay apart.
        {"edges and two colours",
         Picture(10, 5, kWhite).fill(4, 0, 10, 5, kBlue),
         4,
         {plain(0, 0, 4, 5, kWhite), plain(4, 0, 6, 5, kBlue)}},
        // A square of one half-clear colour stays drawn (a colour would round it otherwise); a
        // clear square splits a row's run; drawn squares in a column join downwards.
        {"half clear, clear and a drawn column",
         Picture(12, 8, kWhite).fill(0, 0, 4, 8, kHalf).fill(4, 0, 8, 4, kClear).set(9, 1, kBlue).set(10, 6, kBlue),
         4,
         {drawn(0, 0, 4, 8), drawn(8, 0, 4, 8), plain(4, 4, 4, 4, kWhite)}},
        // The bigger the tile, the fewer the areas: one square holds the picture's drawing.
        {"one tile", Picture(5, 3, kWhite).set(4, 2, kBlue), 16, {drawn(0, 0, 5, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto areas = c.picture.areas(c.tile);
        EXPECT_EQ(areas, c.areas);
        // Every pixel not clear lies in exactly one area; a plain area holds its pixel alone.
        std::vector<int> covered(size_t(c.picture.width * c.picture.height), 0);
        for (const auto& area : areas)
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x; x < area.x + area.width; ++x) {
                    ++covered[size_t(y * c.picture.width + x)];
                    if (area.kind == Kind::Plain) {
                        EXPECT_EQ(c.picture.words[size_t(y * (c.picture.width + 2) + x)], area.pixel);
                    }
                }
        for (int y = 0; y < c.picture.height; ++y)
            for (int x = 0; x < c.picture.width; ++x) {
                const bool clear = c.picture.words[size_t(y * (c.picture.width + 2) + x)] == kClear;
                const int times = covered[size_t(y * c.picture.width + x)];
                EXPECT_TRUE(clear ? times <= 1 : times == 1) << "pixel " << x << "," << y << " covered " << times;
            }
    }
}

TEST(PictureTilesTest, NoPixelsOrNoRoomGiveNoAreas) {
    const uint32_t pixel = kWhite;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&pixel);
    EXPECT_TRUE(PictureTiles::of(nullptr, 1, 1, 4, 4).empty());
    EXPECT_TRUE(PictureTiles::of(bytes, 0, 1, 4, 4).empty());
    EXPECT_TRUE(PictureTiles::of(bytes, 1, 1, 4, 0).empty());
    EXPECT_TRUE(PictureTiles::of(bytes, 1, 1, 2, 4).empty()) << "a row shorter than its pixels";
    EXPECT_EQ(PictureTiles::of(bytes, 1, 1, 4, 4), std::vector<PictureTiles::Area>{plain(0, 0, 1, 1, kWhite)});
}

}  // namespace
}  // namespace vemo::test
