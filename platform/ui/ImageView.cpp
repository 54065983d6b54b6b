/*
 * Records the image to show and reports its size to layout.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

// The base is initialised before the member, so the size is read before the image is moved from.
ImageView::ImageView(Ref<Image> image) : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {}

Ref<ImageView> ImageView::make(Rect frame) { return std::make_shared<ImageView>(frame); }

void ImageView::setImage(Ref<Image> image) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    image_ = std::move(image);
}

// -1 marks an axis without an intrinsic size, unlike an empty image's real 0×0.
Size ImageView::intrinsicContentSize() const { return image_ ? image_->size() : Size{-1, -1}; }

}  // namespace plat::ui
