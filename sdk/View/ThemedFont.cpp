/*
 * Swaps a label's typeface for the theme's while carrying over the point size of its current font.
 */
#include "sdk/View/ThemedFont.h"

#include "platform/ui/Label.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

void applyPreferredFont(plat::ui::Label& label) {
    auto name = ThemeResource::getPreferredFontName();
    if (!name) return;
    label.setFont(plat::ui::Font::named(*name, label.effectiveFont().pointSize));
}

}  // namespace vemo
