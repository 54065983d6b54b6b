/*
 * Computes the default font inside a function-local static, so the theme is read at the first call
 * and not at program start; the returned reference points into that static.
 */
#include "sdk/View/DropDown/helpers/DPDConstant.h"

#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

const std::optional<plat::ui::Font>& DPDConstant::UI::TextFont() {
    static plat::Permanent<plat::Once<std::optional<plat::ui::Font>>> font([]() -> std::optional<plat::ui::Font> {
        if (auto name = ThemeResource::getPreferredFontName()) return plat::ui::Font::named(*name, 15);
        return plat::ui::Font::system(15);
    });
    return font->get();
}

}  // namespace vemo
