#pragma once
// The rows of one drop-down list: its items (or the localisation keys they come from), how a row's
// cell shows an item (the list's look, the owner's text and cell configurations, the highlighted
// label text), and how wide the widest row is. The list (DropDownZQ) owns one DropDownRows and asks
// it for each cell its table shows. A row index is checked against the items before every use.
// Ownership: keeps one cell of the list's nib, made when first measured, to measure rows with.
// Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"
#include "sdk/View/DropDown/src/DropDownLook.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plat::ui {
class Nib;
}

namespace vemo {

class DropDownCell;

class DropDownRows {
public:
    using CellConfiguration = std::function<std::string(int index, const std::string& item)>;
    using CustomCellConfiguration = std::function<void(int index, const std::string& item, DropDownCell& cell)>;

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items) { items_ = std::move(items); }
    const std::vector<std::string>& localizationKeys() const { return localizationKeys_; }
    // Also sets the items to the keys' texts in the host application's main string table.
    void setLocalizationKeys(std::vector<std::string> keys);
    bool isValid(int index) const { return index >= 0 && index < int(items_.size()); }
    // The valid rows of `rows`, ascending, with their items.
    std::pair<std::vector<int>, std::vector<std::string>> chosen(const std::set<int>& rows) const;

    void setCellConfiguration(CellConfiguration configuration) { cellConfiguration_ = std::move(configuration); }
    void setCustomCellConfiguration(CustomCellConfiguration configuration) {
        customCellConfiguration_ = std::move(configuration);
    }
    // A row showing exactly `text` takes `color` as its normal text colour.
    void setLabelText(std::string text) { labelText_ = std::move(text); }
    void setColorForLabelText(plat::ui::Color color) { colorForLabelText_ = color; }

    // The table's reusable cell for `indexPath`, showing its item in `look`.
    plat::Ref<plat::ui::TableViewCell> cell(plat::ui::TableView& table, plat::ui::IndexPath indexPath,
                                            const DropDownLook& look) const;
    // The widest row's width in a cell of `nib`, rows `look.cellHeight` tall; 0 without a cell.
    plat::ui::CGFloat fittingWidth(const plat::Ref<plat::ui::Nib>& nib, const DropDownLook& look);
    // The measuring cell was made from a nib the list no longer uses.
    void forgetMeasuringCell() { measuringCell_.reset(); }

private:
    void configure(DropDownCell& cell, int index, const DropDownLook& look) const;

    std::vector<std::string> items_;
    std::vector<std::string> localizationKeys_;
    CellConfiguration cellConfiguration_;
    CustomCellConfiguration customCellConfiguration_;
    std::string labelText_;
    std::optional<plat::ui::Color> colorForLabelText_;
    plat::Ref<DropDownCell> measuringCell_;
};

}  // namespace vemo
