#include "platform/ui/TableViewCell.h"

#include "platform/ui/MainThread.h"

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

}  // namespace plat::ui
