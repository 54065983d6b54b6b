#pragma once
// A row of a drop-down list, loaded from the nib "DropDownCell" (first object: the cell; outlet
// `optionLabel` on the cell itself). The cell draws its own looks and none of the table cell's:
//  - `setSelected(selected, animated)`: when `selectedBackgroundColor` is set, a selected row gets
//    that background and `highlightTextColor`, an unselected one a clear background and
//    `normalTextColor` (colours handed over as they are, absent included), over 0.3 s when
//    animated, else at once; without `selectedBackgroundColor` the colours stay. Either way the
//    accessibility traits become exactly "selected" or nothing;
//  - highlighting draws the selected look (a finger on a row looks like a choice) and un-highlighting
//    the unselected look, whatever the selection;
//  - `setIsSelected` / `setIsHighlighted` draw at once (through `setSelected`) and store the state.
// A freshly loaded cell has a clear background. `optionLabel` is held strongly; a cell without it
// (a malformed nib) draws nothing. Main thread only.

#include "platform/ui/TableViewCell.h"

#include <optional>

namespace vemo {

class DropDownCell : public plat::ui::TableViewCell {
public:
    static constexpr double kSelectionAnimationDuration = 0.3;

    using TableViewCell::TableViewCell;
    std::string className() const override { return "DropDownCell"; }

    plat::Ref<plat::ui::Label> optionLabel;
    std::optional<plat::ui::Color> selectedBackgroundColor;
    std::optional<plat::ui::Color> highlightTextColor;
    std::optional<plat::ui::Color> normalTextColor;

    void awakeFromNib() override;
    void setIsSelected(bool selected) override;
    void setIsHighlighted(bool highlighted) override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    void drawSelection(bool selected, bool animated);
};

}  // namespace vemo
