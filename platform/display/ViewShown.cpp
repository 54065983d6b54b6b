/*
 * Judges a view by its own flags, or a whole chain by walking up its superviews until one fails.
 */
#include "platform/display/ViewShown.h"

namespace plat::display {

// Comparing with >= makes a NaN alpha fail.
bool showsItself(const ui::View& view) { return !view.isHidden() && view.alpha() >= kMinimumShownAlpha; }

bool shownInTree(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (!showsItself(*v)) return false;
    return true;
}

bool reachableInTree(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (!showsItself(*v) || !v->isUserInteractionEnabled()) return false;
    return true;
}

}  // namespace plat::display
