#include "platform/layout/ViewConstraints.h"

#include <cmath>

#include "platform/layout/CellLayout.h"
#include "platform/layout/StackArrangement.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/StackView.h"

namespace plat::layout {

namespace {

// The platform's default content hugging.
constexpr double kHuggingPriority = 250;
// What holds an empty content's zero size. On the platform a view with content also resists being
// squeezed below its size (750) while an empty one has nothing to resist with, so where the two are
// tied (a clear button laid over a field) the one with content keeps its size.
constexpr double kEmptyHuggingPriority = 200;

bool isArranged(const ui::View& view) {
    auto* stack = viewAs<ui::StackView>(view.superview());
    if (!stack) return false;
    for (const auto& arranged : stack->arrangedSubviews())
        if (arranged.get() == &view) return true;
    return false;
}

// The natural size as a toolkit layout takes it: whole eighths of a point, rounded up; 0 for none.
double natural(double length) {
    return length > 0 && std::isfinite(length) ? std::ceil(std::min(length, 1e6) * 8) / 8 : 0;
}

}  // namespace

bool placedByFrame(const ui::View& view) {
    return view.translatesAutoresizingMaskIntoConstraints() && !isArranged(view) && !followsItsCell(view);
}

std::map<ConstraintKey, SolverConstraint> viewConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views,
                                                          bool rightToLeft, const IntrinsicOf& intrinsicOf) {
    GatheredConstraints gathered;
    viewConstraints(root, views, rightToLeft, intrinsicOf, gathered);
    return std::map<ConstraintKey, SolverConstraint>(gathered.begin(), gathered.end());
}

void viewConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views, bool rightToLeft,
                     const IntrinsicOf& intrinsicOf, GatheredConstraints& desired) {
    using A = SolverAttribute;
    auto addRecorded = [&](const ui::View& owner) {
        for (const auto& constraint : owner.constraints())
            if (auto mapped = mapConstraint(*constraint, root, rightToLeft))
                desired.emplace_back(ConstraintKey{constraint.get(), ConstraintKind::recorded, 0}, *mapped);
    };
    addRecorded(root);
    for (const auto& view : views) {
        const bool byFrame = placedByFrame(*view);
        if (followsItsCell(*view)) {
            int i = 0;
            for (const auto& c : cellPlacement(*view))
                desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::cellPart, i++}, c);
        } else if (byFrame) {
            int i = 0;
            for (const auto& pin : framePins(*view, root))
                desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::framePin, i++}, pin);
        }
        addRecorded(*view);
        if (auto* stack = viewAs<ui::StackView>(view.get())) {
            int i = 0;
            for (const auto& c : stackArrangement(*stack, root))
                desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::arrangement, i++}, c);
        }
        const std::optional<ui::Size> intrinsic = intrinsicOf(*view);
        if (!intrinsic) continue;
        // The intrinsic size, held as the platform's content hugging holds it.
        if (!byFrame) {
            int i = 0;
            for (auto [attribute, length] :
                 {std::pair{A::width, intrinsic->width}, std::pair{A::height, intrinsic->height}}) {
                if (!(length >= 0) || !std::isfinite(length)) continue;
                const double priority = length > 0 ? kHuggingPriority : kEmptyHuggingPriority;
                desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::hugging, i++},
                                     SolverConstraint{view.get(), attribute, ui::Relation::equal, nullptr, A::none, 1,
                                                      length, priority});
            }
        }
        int i = 0;
        for (auto [attribute, length] :
             {std::pair{A::width, intrinsic->width}, std::pair{A::height, intrinsic->height}}) {
            desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::size, i++},
                                 SolverConstraint{view.get(), attribute, ui::Relation::greaterThanOrEqual, nullptr,
                                                  A::none, 1, 0, 1000});
            desired.emplace_back(ConstraintKey{view.get(), ConstraintKind::size, i++},
                                 SolverConstraint{view.get(), attribute, ui::Relation::equal, nullptr, A::none, 1,
                                                  natural(length), kNaturalSizePriority});
        }
    }
}

}  // namespace plat::layout
