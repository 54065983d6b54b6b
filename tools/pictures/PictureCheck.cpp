/*
 * Decodes a picture file, compares its size with the expected one, then tallies its pixels by
 * colour to tell a drawn screen from a blank one; the first check that fails gives the returned
 * text.
 */
#include "tools/pictures/PictureCheck.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace vemo::pictures {
namespace {

// A drawn screen has text, logos and edges: far more colours than this.
constexpr size_t kFewestColours = 16;
// The commonest colour (the background) covers at most this share of the pixels.
constexpr double kLargestShare = 0.995;

}  // namespace

std::string pictureFault(const std::string& path, int width, int height) {
    GError* failure = nullptr;
    GdkPixbuf* image = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (!image) {
        std::string why = failure ? failure->message : "unreadable";
        // The message belongs to the error, so `why` copies it before the error is freed.
        if (failure) g_error_free(failure);
        return "not written or not a picture (" + why + ")";
    }
    const int w = gdk_pixbuf_get_width(image), h = gdk_pixbuf_get_height(image);
    std::string fault;
    if (w != width || h != height) {
        fault = "is " + std::to_string(w) + "x" + std::to_string(h) + ", not " + std::to_string(width) + "x" +
                std::to_string(height);
    } else {
        const int channels = gdk_pixbuf_get_n_channels(image), stride = gdk_pixbuf_get_rowstride(image);
        const guchar* pixels = gdk_pixbuf_read_pixels(image);
        std::unordered_map<uint32_t, size_t> counts;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows may be padded, so the step between them is the stride, not w * channels.
                const guchar* p = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(channels);
                // Alpha is left out of the key: pixels differing only in it count as one colour.
                ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2])];
            }
        size_t largest = 0;
        for (const auto& [colour, count] : counts) largest = std::max(largest, count);
        // In a 100 x 100 picture, 9950 pixels of one colour give 0.995 and pass; 9951 fail,
        // reported as 99%.
        const double share = double(largest) / (double(w) * double(h));
        if (counts.size() <= kFewestColours)
            fault = "blank: only " + std::to_string(counts.size()) + " colours";
        else if (share > kLargestShare)
            fault = "blank: one colour covers " + std::to_string(int(share * 100)) + "% of it";
    }
    g_object_unref(image);
    return fault;
}

}  // namespace vemo::pictures
