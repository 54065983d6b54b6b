// Builders of the drop-down list's row nibs: "DropDownCell" (one label) and "DropDownImageCell"
// (a logo, then the label). The first object is the cell, its outlet members assigned by the builder;
// a cell's fitting width follows its label's text (the list sizes itself to its widest row).
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextMeasure.h"
#include "sdk/View/DropDown/helpers/DPDConstant.h"
#include "sdk/View/DropDown/src/DropDownImageCell.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {
namespace {

using namespace plat::ui;
using plat::Ref;

constexpr double kInset = 15;
constexpr double kLogoWidth = 40;

// The label spans the row from `leading` to an inset before its right edge, so a row as wide as the
// list's widest entry shows that entry whole; a list held to a narrower screen wraps an entry too
// long for the row between words onto a second line (the row holds two).
void spanRow(Label& label, double leading) {
    label.setNumberOfLines(2);
    label.setLineBreakMode(LineBreakMode::byWordWrapping);
    Layout::make(label, [leading](Maker& m) {
        m.left().equalTo(leading);
        m.right().equalTo(-kInset);
        m.top().equalTo(0);
        m.bottom().equalTo(0);
    });
}

void fitToLabel(DropDownCell& cell, double leading) {
    cell.setFittingRule([leading](const View& view, Size) {
        const auto& self = static_cast<const DropDownCell&>(view);
        const Label* label = self.optionLabel();
        const double text =
            label && label->text() ? boundingRect(*label->text(), {}, label->effectiveFont()).size.width : 0;
        return Size{leading + std::max(0.0, text) + kInset, self.bounds().height()};
    });
}

}  // namespace

// The row nibs' builders, friends of the cells whose outlets they assign.
struct DropDownNibs {
    static std::vector<Ref<plat::Object>> buildCell(NibContext&);
    static std::vector<Ref<plat::Object>> buildImageCell(NibContext&);
};

std::vector<Ref<plat::Object>> DropDownNibs::buildCell(NibContext&) {
    auto cell = std::make_shared<DropDownCell>(CellStyle::default_, DPDConstant::ReusableIdentifier::DropDownCell);
    cell->setFrame({0, 0, 200, DPDConstant::UI::RowHeight});
    auto label = Label::make({kInset, 0, 200 - 2 * kInset, DPDConstant::UI::RowHeight});
    cell->contentView().addSubview(label);
    cell->optionLabel_ = label;
    spanRow(*label, kInset);
    fitToLabel(*cell, kInset);
    return {cell};
}

std::vector<Ref<plat::Object>> DropDownNibs::buildImageCell(NibContext&) {
    auto cell = std::make_shared<DropDownImageCell>(CellStyle::default_, DPDConstant::ReusableIdentifier::DropDownCell);
    cell->setFrame({0, 0, 200, DPDConstant::UI::RowHeight});
    auto logo = ImageView::make({kInset, 7, kLogoWidth, 30});
    logo->setContentMode(ContentMode::scaleAspectFit);
    auto label = Label::make({2 * kInset + kLogoWidth, 0, 200 - 3 * kInset - kLogoWidth, DPDConstant::UI::RowHeight});
    cell->contentView().addSubview(logo);
    cell->contentView().addSubview(label);
    cell->optionLabel_ = label;
    cell->logoImageView_ = logo;
    spanRow(*label, 2 * kInset + kLogoWidth);
    fitToLabel(*cell, 2 * kInset + kLogoWidth);
    return {cell};
}

void registerDropDownNibs() {
    registerNibIfMissing("DropDownCell", DropDownNibs::buildCell);
    registerNibIfMissing("DropDownImageCell", DropDownNibs::buildImageCell);
}

}  // namespace vemo
