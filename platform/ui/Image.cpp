/*
 * Finds an image file in a bundle and reads just enough of it to learn its size; no pixels are
 * decoded. A file whose size cannot be read still yields an image, of size 0×0, while a name that
 * is rejected or not found yields null.
 */
#include "platform/ui/Image.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/foundation/Bundle.h"

namespace plat::ui {

namespace {
// Width and height from a PNG's IHDR chunk; 0×0 when the file is not a readable PNG.
Size pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width at 16
    // and height at 20.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return {};
    // PNG integers are big-endian: 00 00 01 2C gives 256 + 44 = 300. Widening before the shift
    // keeps a high top byte out of the sign bit.
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return {double(be32(16)), double(be32(20))};
}

// The root element's width/height attributes (plain numbers or "px"); 0 when absent.
Size svgSize(const std::string& path) {
    std::ifstream in(path);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 4096 bytes makes the read fail but still fills the front; trimming to
    // the count read drops the padding.
    head.resize(static_cast<size_t>(in.gcount()));
    auto attribute = [&](const char* name) {
        std::smatch m;
        // The whitespace before the name keeps "stroke-width" from matching as "width". "24px"
        // gives 24; "100%" does not match and gives 0.
        std::regex re(std::string("<svg[^>]*\\s") + name + "=\"([0-9.]+)(px)?\"");
        return std::regex_search(head, m, re) ? std::strtod(m[1].str().c_str(), nullptr) : 0.0;
    };
    return {attribute("width"), attribute("height")};
}
}  // namespace

Image::Image(std::string name, Size size, RenderingMode mode, std::string path)
    : name_(std::move(name)), size_(size), mode_(mode), path_(std::move(path)) {}

Ref<Image> Image::named(const std::string& name, const Bundle& bundle) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return nullptr;
    if (auto png = bundle.resourceFile("Images", name, "png"))
        return std::make_shared<Image>(name, pngSize(*png), RenderingMode::automatic, *png);
    if (auto svg = bundle.resourceFile("Images", name, "svg"))
        return std::make_shared<Image>(name, svgSize(*svg), RenderingMode::automatic, *svg);
    return nullptr;
}

Ref<Image> Image::empty() { return std::make_shared<Image>("", Size{}, RenderingMode::automatic); }

Ref<Image> Image::make(Size size, RenderingMode mode) { return std::make_shared<Image>("", size, mode); }

Ref<Image> Image::withRenderingMode(RenderingMode mode) const {
    return std::make_shared<Image>(name_, size_, mode, path_);
}

}  // namespace plat::ui
