#include "sdk/View/NibContentView.h"

#include "platform/ui/Nib.h"
#include "sdk/Util/BundleUtil.h"

namespace vemo {

NibContentView::NibContentView(plat::ui::Rect frame, std::string xibName)
    : plat::ui::View(frame), kXibName(std::move(xibName)) {}

void NibContentView::initializeSubviews() {
    auto objects = plat::ui::loadNib(BundleUtil::getBundle(), kXibName, this);
    auto content = objects.empty() ? nullptr : plat::kindOf<plat::ui::View>(objects.front());
    if (content) {
        view = content;
        addSubview(content);
        content->setFrame(bounds());
    }
    layoutSubviews();
}

}  // namespace vemo
