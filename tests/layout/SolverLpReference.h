#pragma once
// The optimum of a weighted set of linear constraints from GLPK, the reference the display's
// constraint solver is checked against: its floating-point simplex and its exact (rational) one
// must agree, else the reference itself failed (GLPK's exact simplex has called a consistent set
// infeasible), which is reported as such and never as the solver's fault. GLPK is a test-only
// package (tools/bootstrap.sh installs it); where the build did not find it, `available` says so.

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/ui/LayoutConstraint.h"

namespace vemo::test::solver_script {

class LpReference {
public:
    struct Row {
        std::vector<std::pair<int, double>> terms;  // (variable index from 0, coefficient)
        double constant = 0;  // "Σ terms + constant (relation) 0"
        plat::ui::Relation relation = plat::ui::Relation::equal;
        double weight = 0;  // 0: not weighed (required, or capped)
        double cap = std::numeric_limits<double>::infinity();  // the error allowed when not weighed
        double give = 0;  // of the cap, what is rounding (see `optimum`)
    };
    // The reference could not answer: its two simplex methods disagree, or one of them failed.
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    static bool available();
    // Σ weight × error made smallest with every row that is not weighed holding (within its cap);
    // nullopt when those cannot all hold. `bought`, when given, gets what the optimum gained from
    // the rows' `give` and from the reference's own rounding: for each error at its cap, what the
    // optimum falls by per unit of the cap (its dual value) times the give and what the answer
    // has beyond the cap, summed (to first order: a rounding is far too small to reach another
    // vertex). Throws Failure.
    std::optional<double> optimum(int variables, const std::vector<Row>& rows, double* bought = nullptr) const;
};

}  // namespace vemo::test::solver_script
