#pragma once
// The optimum of a weighted set of linear constraints from GLPK's exact (rational) simplex: the
// reference the display's constraint solver is checked against. GLPK is a test-only package
// (tools/bootstrap.sh installs it); where the build did not find it, `available` says so.

#include <optional>
#include <vector>

#include "platform/ui/LayoutConstraint.h"

namespace vemo::test::solver_script {

class LpReference {
public:
    struct Row {
        std::vector<std::pair<int, double>> terms;  // (variable index from 0, coefficient)
        double constant = 0;  // "Σ terms + constant (relation) 0"
        plat::ui::Relation relation = plat::ui::Relation::equal;
        double weight = 0;  // 0: required
    };
    static bool available();
    // Σ weight × error made smallest with every required row holding; nullopt when those cannot
    // all hold.
    std::optional<double> optimum(int variables, const std::vector<Row>& rows) const;
};

}  // namespace vemo::test::solver_script
