/*
 * Keeps the remembered rows and section 0 of the table in step: select and deselect change both,
 * while deselectInTableOnly clears just the table's selection and the row survives in the set.
 */
#include "sdk/View/DropDown/src/DropDownSelection.h"

namespace vemo {

void DropDownSelection::select(int row, plat::ui::ScrollPosition position) {
    table_->selectRow(plat::ui::IndexPath{0, row}, true, position);
    rows_.insert(row);
}

void DropDownSelection::deselect(std::optional<int> row) {
    if (!row || *row < 0) return;
    rows_.erase(*row);
    table_->deselectRow(plat::ui::IndexPath{0, *row}, true);
}

void DropDownSelection::deselect(std::set<int> rows) {
    for (int row : rows) deselect(row);
}

void DropDownSelection::deselectInTableOnly(int row) { table_->deselectRow(plat::ui::IndexPath{0, row}, true); }

}  // namespace vemo
