#pragma once
// The rows a drop-down list remembers as chosen (shown selected again at each opening), kept in
// step with its table's own selection. The list (DropDownZQ) checks a row against its items before
// selecting it; deselecting takes any row that is not negative.
// Ownership: shares the list's table. Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

#include <optional>
#include <set>

namespace vemo {

class DropDownSelection {
public:
    explicit DropDownSelection(plat::Ref<plat::ui::TableView> table) : table_(std::move(table)) {}

    const std::set<int>& rows() const { return rows_; }
    bool contains(int row) const { return rows_.count(row) != 0; }
    void remember(int row) { rows_.insert(row); }
    void forgetAll() { rows_.clear(); }
    // Selects `row` in the table, scrolled to `position`, and remembers it.
    void select(int row, plat::ui::ScrollPosition position);
    // Forgets `row` and deselects it in the table; no row or a negative one is ignored.
    void deselect(std::optional<int> row);
    // Each of `rows` (taken by value: often the remembered set itself, which deselecting changes).
    void deselect(std::set<int> rows);
    // In the table only: the row stays remembered.
    void deselectInTableOnly(int row);
    // The table's own selection.
    std::optional<plat::ui::IndexPath> tablePath() const { return table_->indexPathForSelectedRow(); }

private:
    plat::Ref<plat::ui::TableView> table_;
    std::set<int> rows_;
};

}  // namespace vemo
