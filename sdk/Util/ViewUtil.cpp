/*
 * Prepares a view's layer for a shadow, stopping early for hidden views.
 */
#include "sdk/Util/ViewUtil.h"

#include "platform/ui/View.h"

namespace vemo {

void ViewUtil::createShadowForView(plat::ui::View* view) {
    if (!view) return;
    // Brings the bounds up to date before the shadow path is taken from them.
    view->layoutIfNeeded();
    auto& layer = view->layer();
    layer.shadowColor = plat::ui::Color::white();
    if (view->isHidden()) return;
    layer.cornerRadius = 5;
    layer.shadowColor = plat::ui::Color::black();
    layer.shadowOpacity = 0.5f;
    layer.shadowOffset = {0, 0};
    layer.shadowRadius = 5;
    layer.shadowPath = view->bounds();
}

}  // namespace vemo
