#include "platform/layout/CellLayout.h"

#include "platform/layout/DisplayMetrics.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace plat::layout {

namespace {

using metrics::kCellInset;

ui::TableViewCell& mutableCell(const ui::TableViewCell& cell) { return const_cast<ui::TableViewCell&>(cell); }

// The cell whose content view `view` is.
const ui::TableViewCell* cellOfContent(const ui::View& view) {
    auto* cell = viewAs<ui::TableViewCell>(view.superview());
    return cell && &mutableCell(*cell).contentView() == &view ? cell : nullptr;
}

// The cell whose text label `view` is, left without a frame.
const ui::TableViewCell* cellOfLabel(const ui::View& view) {
    const ui::View* content = view.superview();
    auto* cell = content ? viewAs<ui::TableViewCell>(content->superview()) : nullptr;
    if (!cell || &mutableCell(*cell).textLabel() != &view) return nullptr;
    return view.frame().size == ui::Size{0, 0} || view.frame().size == content->frame().size ? cell : nullptr;
}

// The cell whose image view `view` is, holding an image and left without a frame.
const ui::TableViewCell* cellOfImage(const ui::View& view) {
    const ui::View* content = view.superview();
    auto* cell = content ? viewAs<ui::TableViewCell>(content->superview()) : nullptr;
    if (!cell || &mutableCell(*cell).imageView() != &view) return nullptr;
    return mutableCell(*cell).imageView().image() && view.frame().size == ui::Size{0, 0} ? cell : nullptr;
}

// Where a plain cell's text label starts in its content view: after the cell's image, when it
// shows one.
double cellLabelInset(const ui::TableViewCell& cell) {
    const auto& image = mutableCell(cell).imageView().image();
    return image ? kCellInset + image->size().width + kCellInset : kCellInset;
}

}  // namespace

bool followsItsCell(const ui::View& view) { return cellOfContent(view) || cellOfLabel(view) || cellOfImage(view); }

std::vector<SolverConstraint> cellPlacement(const ui::View& view) {
    using A = SolverAttribute;
    std::vector<SolverConstraint> out;
    auto follow = [&](const ui::View* to, A attribute, double inset) {
        out.push_back(SolverConstraint{&view, attribute, ui::Relation::equal, to, attribute, 1, inset, 1000});
    };
    if (const ui::TableViewCell* cell = cellOfLabel(view)) {
        const ui::View* content = &mutableCell(*cell).contentView();
        for (auto [a, inset] : {std::pair{A::left, cellLabelInset(*cell)}, std::pair{A::top, 0.0},
                                std::pair{A::right, -kCellInset}, std::pair{A::bottom, 0.0}})
            follow(content, a, inset);
    } else if (const ui::TableViewCell* holder = cellOfImage(view)) {
        // At its own size (its intrinsic size, held by the solver).
        const ui::View* content = &mutableCell(*holder).contentView();
        for (auto [a, inset] : {std::pair{A::left, kCellInset}, std::pair{A::centerY, 0.0}}) follow(content, a, inset);
    } else if (const ui::TableViewCell* owner = cellOfContent(view)) {
        for (A a : {A::left, A::top, A::right, A::bottom}) follow(owner, a, 0);
    }
    return out;
}

}  // namespace plat::layout
