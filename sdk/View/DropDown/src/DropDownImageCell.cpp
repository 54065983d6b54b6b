/*
 * Claims the outlet name "logoImageView" for this cell and passes any other name to DropDownCell,
 * returning its answer.
 */
#include "sdk/View/DropDown/src/DropDownImageCell.h"

#include "platform/ui/ImageView.h"

namespace vemo {

bool DropDownImageCell::setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) {
    if (name == "logoImageView") {
        logoImageView = plat::kindOf<plat::ui::ImageView>(object);
        return true;
    }
    return DropDownCell::setOutlet(name, object);
}

}  // namespace vemo
