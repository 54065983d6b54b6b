#pragma once
// Whether a picture file shows a screen: a PNG of the expected size whose pixels hold more than a
// handful of distinct colours, none of which (the background) covers nearly the whole image.
// Reads the file back with gdk-pixbuf; any thread.

#include <string>

namespace vemo::pictures {

// Empty when the picture at `path` is a drawn screen of `width` × `height`; else what is wrong.
std::string pictureFault(const std::string& path, int width, int height);

}  // namespace vemo::pictures
