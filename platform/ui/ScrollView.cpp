#include "platform/ui/ScrollView.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<ScrollView> ScrollView::make(Rect frame) { return std::make_shared<ScrollView>(frame); }

void ScrollView::setContentOffset(Point offset) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    boundsOrigin_ = offset;
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    View::animate(0.3, [&] { setContentOffset(offset); });
}

void ScrollView::setContentSize(Size size) {
    PLAT_UI_MAIN();
    contentSize_ = size;
}

}  // namespace plat::ui
