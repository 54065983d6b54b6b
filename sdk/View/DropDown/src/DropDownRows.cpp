/*
 * Turns a list's strings into table cells, and measures how wide a cell has to be for the widest
 * of them. Showing and measuring both go through configure, so a measured row gets the same font,
 * text and owner configuration as a shown one. Measuring works on a private cell that is kept
 * between calls, so the owner has to drop it when the nib changes.
 */
#include "sdk/View/DropDown/src/DropDownRows.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/src/DropDownCell.h"

namespace vemo {

void DropDownRows::setLocalizationKeys(std::vector<std::string> keys) {
    localizationKeys_ = std::move(keys);
    auto main = BundleUtil::getApplicationBundle();
    std::vector<std::string> texts;
    texts.reserve(localizationKeys_.size());
    // Without a bundle the key itself becomes the text, so items and keys keep the same count and
    // order.
    for (const auto& key : localizationKeys_) texts.push_back(main ? main->localizedString(key) : key);
    items_ = std::move(texts);
}

std::pair<std::vector<int>, std::vector<std::string>> DropDownRows::chosen(const std::set<int>& rows) const {
    std::pair<std::vector<int>, std::vector<std::string>> out;
    // The set iterates in ascending order and out-of-range rows drop out: with 3 items, {0, 2, 5}
    // gives rows 0 and 2.
    for (int index : rows)
        if (isValid(index)) {
            out.first.push_back(index);
            out.second.push_back(items_[size_t(index)]);
        }
    return out;
}

void DropDownRows::configure(DropDownCell& cell, int index, const DropDownLook& look) const {
    if (index >= 0 && index < int(localizationKeys_.size()))
        cell.setAccessibilityIdentifier(localizationKeys_[size_t(index)]);
    const std::string item = isValid(index) ? items_[size_t(index)] : std::string();
    if (auto* label = cell.optionLabel()) {
        label->setTextColor(look.textColor);
        label->setFont(look.textFont);
    }
    cell.setSelectedBackgroundColor(look.selectionBackgroundColor);
    cell.setHighlightTextColor(look.selectedTextColor);
    cell.setNormalTextColor(look.textColor);
    if (auto* label = cell.optionLabel()) label->setText(cellConfiguration_ ? cellConfiguration_(index, item) : item);
    // Runs last, so the owner's changes to the cell win over the look. It also runs for the
    // measuring cell, which no table shows.
    if (customCellConfiguration_) customCellConfiguration_(index, item, cell);
}

plat::Ref<plat::ui::TableViewCell> DropDownRows::cell(plat::ui::TableView& table, plat::ui::IndexPath indexPath,
                                                      const DropDownLook& look) const {
    auto cell = table.dequeueReusableCell(DPDConstant::ReusableIdentifier::DropDownCell, indexPath);
    auto* rowCell = plat::kindOf<DropDownCell>(cell.get());
    if (!rowCell) return cell;
    configure(*rowCell, indexPath.row, look);
    // The comparison needs the text that configure has just set, so a cell configuration that
    // rewrites the item decides the match.
    const plat::ui::Label* label = rowCell->optionLabel();
    if (colorForLabelText_ && label && label->text() && *label->text() == labelText_)
        rowCell->setNormalTextColor(colorForLabelText_);
    return cell;
}

plat::ui::CGFloat DropDownRows::fittingWidth(const plat::Ref<plat::ui::Nib>& nib, const DropDownLook& look) {
    if (!measuringCell_ && nib) {
        auto objects = nib->instantiate(nullptr);
        if (!objects.empty()) measuringCell_ = plat::kindOf<DropDownCell>(objects.front());
    }
    if (!measuringCell_) return 0;
    plat::ui::CGFloat widest = 0;
    for (int index = 0; index < int(items_.size()); ++index) {
        configure(*measuringCell_, index, look);
        plat::ui::Rect bounds = measuringCell_->bounds();
        bounds.size.height = look.cellHeight;
        measuringCell_->setBounds(bounds);
        const plat::ui::CGFloat width = measuringCell_->systemLayoutSizeFitting({0, 0}).width;
        if (width > widest) widest = width;
    }
    return widest;
}

}  // namespace vemo
