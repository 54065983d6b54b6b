#pragma once
// Shows an image (recorded). `tintColor` and `contentMode` live on View. Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace plat::ui {

class PLAT_EXPORT ImageView : public View {
public:
    using View::View;
    explicit ImageView(Ref<Image> image);
    static Ref<ImageView> make(Rect frame = {});
    std::string className() const override { return "ImageView"; }

    const Ref<Image>& image() const { return image_; }
    void setImage(Ref<Image> image);
    // The image's size, or none.
    Size intrinsicContentSize() const override;

private:
    Ref<Image> image_;
};

}  // namespace plat::ui
