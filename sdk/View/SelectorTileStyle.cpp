/*
 * Styles a tile's box through its layer with plain assignments, so a repeated call gives the same
 * result.
 */
#include "sdk/View/SelectorTileStyle.h"

#include "sdk/Util/ThemeResource.h"

namespace vemo {

void styleSelectorTileBox(plat::ui::View& box) {
    box.layoutIfNeeded();
    auto& layer = box.layer();
    layer.cornerRadius = 4.0;
    layer.shadowColor = plat::ui::Color::black();
    layer.shadowOpacity = 0.2f;
    layer.shadowOffset = {0, 2.0};
    layer.shadowRadius = 0;
    // Clipping to the bounds would cut off the shadow, which falls below the box.
    layer.masksToBounds = false;
    layer.borderColor = ThemeResource::getColorForTextPlaceHolder();
    layer.borderWidth = 1.0;
}

}  // namespace vemo
