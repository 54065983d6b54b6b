#pragma once
// A constraint set as the toolkit's solver is handed it by compareWithToolkit, as plain values that
// read and write as text: the window's size and direction, the views (by their place in the tree's
// pre-order, each with its class, identifier and measured intrinsic size), and every constraint in
// the order it is added. A set the toolkit failed on is written to a file before it is solved, and
// read back by the tests that solve the same set with the display's own solver.
//
//     window 375 667 ltr
//     view 0 N4plat2ui5LabelE 'lblTitle' intrinsic 120 20.5
//     constraint 0 left >= window left 1 16 1000
//
//     constraint 0 width = window none 1 120 10 measure
//
// A view number of "window" is the window itself; the relation is "=", "<=" or ">="; the three
// numbers are the multiplier, the constant (in points) and the priority; "measure" marks a view's
// size floor and natural-size wish, which a toolkit layout takes from the view's measure instead.
// Lines starting with "#" are comments. Any thread; values only.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/layout/LinearMapping.h"
#include "platform/layout/SimplexSolver.h"
#include "platform/layout/SolverConstraint.h"
#include "platform/ui/View.h"

namespace vemo::test {

struct ConstraintSet {
    static constexpr int kWindow = -1;  // the view number of the window
    struct View {
        std::string kind;  // the view's class
        std::string identifier;  // its accessibility identifier (may be empty; no spaces or quotes)
        double intrinsicWidth = -1, intrinsicHeight = -1;  // negative: none
    };
    struct Constraint {
        int target = kWindow;
        plat::layout::SolverAttribute targetAttribute = plat::layout::SolverAttribute::none;
        plat::ui::Relation relation = plat::ui::Relation::equal;
        int source = kWindow;  // with `sourceAttribute` none: a constant
        plat::layout::SolverAttribute sourceAttribute = plat::layout::SolverAttribute::none;
        double multiplier = 1;
        double constant = 0;
        double priority = 1000;
        bool measure = false;  // a size floor (>=) or natural wish (=) the toolkit takes as a measure
    };
    double width = 0, height = 0;
    bool rightToLeft = false;
    std::vector<View> views;
    std::vector<Constraint> constraints;

    std::string text() const;
    // The set `text` writes, or nothing with the line that could not be read in `error`.
    static std::optional<ConstraintSet> read(std::string_view text, std::string* error = nullptr);

    // The set's views as platform views with frame variables in `solver`, and its constraints
    // mapped as the display maps them (plat::layout::linearOf), the window's edges as constants.
    class Mapping {
    public:
        Mapping(const ConstraintSet& set, plat::layout::SimplexSolver& solver);
        // Constraint `c` as the solver takes it, or nothing where the display would not map it.
        std::optional<plat::layout::LinearConstraint> linear(const Constraint& c) const;
        const std::vector<plat::layout::FrameVariables>& frames() const { return frames_; }

    private:
        const ConstraintSet& set_;
        std::vector<plat::Ref<plat::ui::View>> views_;
        std::vector<plat::layout::FrameVariables> frames_;
        plat::layout::FrameVariablesOf frameOf_;
    };
};

}  // namespace vemo::test
