#pragma once
// A drop-down row with a logo beside its text (the brand choice of the card-number field), from
// the nib "DropDownImageCell": outlets `optionLabel` and `logoImageView` (weak) on the cell. The
// list's per-row hook fills the logo; the cell draws its selection exactly like `DropDownCell`.
// Main thread only.

#include "sdk/View/DropDown/src/DropDownCell.h"

namespace plat::ui {
class ImageView;
}

namespace vemo {

class DropDownImageCell : public DropDownCell {
public:
    using DropDownCell::DropDownCell;
    std::string className() const override { return "DropDownImageCell"; }

    plat::Ref<plat::ui::ImageView> logoImageView() const { return logoImageView_.lock(); }

private:
    friend struct DropDownNibs;  // assigns the outlets

    plat::Weak<plat::ui::ImageView> logoImageView_;
};

}  // namespace vemo
