/*
 * Builds a cell's fixed view tree and keeps its selected and highlighted flags. The cell doesn't
 * store its own path: a click finds the table through the superview, searches the visible rows for
 * this cell and hands over to the table's user pick.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/TableView.h"

namespace plat::ui {

TableViewCell::TableViewCell(CellStyle style, std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(View::make()),
      textLabel_(Label::make()),
      imageView_(ImageView::make()) {
    (void)style;
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    addSubview(contentView_);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    PLAT_UI_MAIN();
    (void)animated;
    selected_ = selected;
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    PLAT_UI_MAIN();
    (void)animated;
    highlighted_ = highlighted;
}

// Only a cell placed directly in a table counts; one inside another view isn't a row.
bool TableViewCell::isActivatable() const { return dynamic_cast<const TableView*>(superview()) != nullptr; }

bool TableViewCell::accessibilityActivate() {
    PLAT_UI_MAIN();
    auto* table = dynamic_cast<TableView*>(superview());
    if (!table) return false;
    // The pick runs delegate callbacks that may remove this cell.
    Ref<View> keep = ref();
    for (IndexPath path : table->indexPathsForVisibleRows())
        if (table->cellForRow(path).get() == this) return table->userSelectRow(path);
    return false;
}

}  // namespace plat::ui
