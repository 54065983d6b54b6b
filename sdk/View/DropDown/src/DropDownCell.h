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

    // The row's label; null on a cell without it.
    plat::ui::Label* optionLabel() const { return optionLabel_.get(); }
    // The colours the selection is drawn in, taken at the next drawing.
    const std::optional<plat::ui::Color>& selectedBackgroundColor() const { return selectedBackgroundColor_; }
    void setSelectedBackgroundColor(std::optional<plat::ui::Color> color) { selectedBackgroundColor_ = color; }
    const std::optional<plat::ui::Color>& highlightTextColor() const { return highlightTextColor_; }
    void setHighlightTextColor(std::optional<plat::ui::Color> color) { highlightTextColor_ = color; }
    const std::optional<plat::ui::Color>& normalTextColor() const { return normalTextColor_; }
    void setNormalTextColor(std::optional<plat::ui::Color> color) { normalTextColor_ = color; }

    void awakeFromNib() override;
    void setIsSelected(bool selected) override;
    void setIsHighlighted(bool highlighted) override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    friend struct DropDownNibs;  // assigns the outlets

    void drawSelection(bool selected, bool animated);

    plat::Ref<plat::ui::Label> optionLabel_;
    std::optional<plat::ui::Color> selectedBackgroundColor_;
    std::optional<plat::ui::Color> highlightTextColor_;
    std::optional<plat::ui::Color> normalTextColor_;
};

}  // namespace vemo
