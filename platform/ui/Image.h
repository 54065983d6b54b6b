#pragma once
// An image known by name and size; no pixels. `named` finds "Images/<name>.png" (or ".svg") in a
// bundle and reads the PNG header for its size (SVG: its width/height attributes, else 0×0); a
// missing name gives null. `make` stands for an image drawn in code. Immutable once made; may be
// created and read on any thread.

#include <string>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"

namespace plat {
class Bundle;
}

namespace plat::ui {

enum class RenderingMode { automatic = 0, alwaysOriginal = 1, alwaysTemplate = 2 };

class PLAT_EXPORT Image : public Object {
public:
    Image(std::string name, Size size, RenderingMode mode, std::string path = {});
    std::string className() const override { return "Image"; }

    static Ref<Image> named(const std::string& name, const Bundle& bundle);
    // An image with no name and no size.
    static Ref<Image> empty();
    static Ref<Image> make(Size size, RenderingMode mode);

    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    RenderingMode renderingMode() const { return mode_; }
    // The file it was read from ("" for images made in code).
    const std::string& path() const { return path_; }
    Ref<Image> withRenderingMode(RenderingMode mode) const;

private:
    std::string name_;
    Size size_;
    RenderingMode mode_;
    std::string path_;
};

}  // namespace plat::ui
