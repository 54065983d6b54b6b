/*
 * Loads the nib content after construction, so that the final virtual layout call reaches the
 * subclass's override with its outlets already assigned.
 */
#include "sdk/View/NibContentView.h"

#include "sdk/View/LibraryNibs.h"

namespace vemo {

NibContentView::NibContentView(plat::ui::Rect frame, std::string xibName)
    : plat::ui::View(frame), kXibName(std::move(xibName)) {}

void NibContentView::initializeSubviews() {
    auto objects = loadLibraryNib(kXibName, this);
    auto content = objects.empty() ? nullptr : plat::kindOf<plat::ui::View>(objects.front());
    if (content) {
        contentRoot_ = content;
        addSubview(content);
        content->setFrame(bounds());
    }
    layoutSubviews();
}

}  // namespace vemo
