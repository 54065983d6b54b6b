#include "tests/layout/SolverLpReference.h"

#ifdef VEMO_TEST_GLPK
#include <glpk.h>
#endif

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace vemo::test::solver_script {

#ifdef VEMO_TEST_GLPK

bool LpReference::available() { return true; }

namespace {

using Problem = std::unique_ptr<glp_prob, decltype(&glp_delete_prob)>;

// Columns: the variables (free), then for each weighted or capped row its errors (≥ 0, at most the
// cap): an equality's two, an inequality's one. Rows: "Σ terms (− over + under) (relation) −constant".
Problem build(int variables, const std::vector<LpReference::Row>& rows) {
    Problem lp(glp_create_prob(), &glp_delete_prob);
    glp_set_obj_dir(lp.get(), GLP_MIN);
    // One more column, fixed at 0: GLPK wants one even when the rows name no variable.
    glp_add_cols(lp.get(), variables + 1);
    for (int j = 1; j <= variables; ++j) glp_set_col_bnds(lp.get(), j, GLP_FR, 0, 0);
    glp_set_col_bnds(lp.get(), variables + 1, GLP_FX, 0, 0);
    glp_add_rows(lp.get(), int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LpReference::Row& row = rows[i];
        const int r = int(i) + 1;
        const double bound = -row.constant;
        glp_set_row_bnds(lp.get(), r,
                         row.relation == plat::ui::Relation::equal             ? GLP_FX
                         : row.relation == plat::ui::Relation::lessThanOrEqual ? GLP_UP
                                                                               : GLP_LO,
                         bound, bound);
        std::vector<int> at{0};
        std::vector<double> coefficients{0};
        for (const auto& [variable, coefficient] : row.terms) {
            at.push_back(variable + 1);
            coefficients.push_back(coefficient);
        }
        if (row.weight > 0 || std::isfinite(row.cap)) {
            // An error that moves the expression back to where the relation holds.
            std::vector<double> signs;
            if (row.relation != plat::ui::Relation::lessThanOrEqual) signs.push_back(1);
            if (row.relation != plat::ui::Relation::greaterThanOrEqual) signs.push_back(-1);
            for (double sign : signs) {
                const int column = glp_add_cols(lp.get(), 1);
                if (std::isfinite(row.cap))
                    glp_set_col_bnds(lp.get(), column, row.cap > 0 ? GLP_DB : GLP_FX, 0, row.cap);
                else
                    glp_set_col_bnds(lp.get(), column, GLP_LO, 0, 0);
                glp_set_obj_coef(lp.get(), column, row.weight);
                at.push_back(column);
                coefficients.push_back(sign);
            }
        }
        glp_set_mat_row(lp.get(), r, int(at.size()) - 1, at.data(), coefficients.data());
    }
    return lp;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

std::optional<double> LpReference::optimum(int variables, const std::vector<Row>& rows) const {
    if (rows.empty()) return 0.0;
    glp_term_out(GLP_OFF);
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    // Bounded: GLPK's floating-point simplex can stall on a degenerate set.
    parameters.it_lim = 20000;
    parameters.tm_lim = 10000;
    // The floating-point answer from scratch, then the exact one (started from it) must agree.
    Problem floating = build(variables, rows);
    int floatingFailed = glp_simplex(floating.get(), &parameters);
    if (floatingFailed) {
        // A stall on a degenerate set: once more from scratch by the dual method.
        floating = build(variables, rows);
        parameters.meth = GLP_DUALP;
        floatingFailed = glp_simplex(floating.get(), &parameters);
    }
    const int floatingStatus = glp_get_status(floating.get());
    const double floatingValue = glp_get_obj_val(floating.get());
    const int exactFailed = glp_exact(floating.get(), &parameters);
    const int exactStatus = glp_get_status(floating.get());
    const double exactValue = glp_get_obj_val(floating.get());
    if (floatingFailed || exactFailed)
        throw Failure("GLPK failed: floating-point " + std::to_string(floatingFailed) + ", exact " +
                      std::to_string(exactFailed));
    if (floatingStatus != exactStatus)
        throw Failure("GLPK's floating-point status " + std::to_string(floatingStatus) + " and exact status " +
                      std::to_string(exactStatus) + " disagree");
    if (exactStatus == GLP_NOFEAS) return std::nullopt;
    if (exactStatus != GLP_OPT) throw Failure("GLPK found no optimum: status " + std::to_string(exactStatus));
    double largest = 0;
    for (const Row& row : rows) largest = std::max(largest, row.weight);
    if (std::fabs(floatingValue - exactValue) > 1e-5 * (std::fabs(exactValue) + largest))
        throw Failure("GLPK's floating-point optimum " + number(floatingValue) + " and exact one " +
                      number(exactValue) + " disagree");
    return exactValue;
}

#else

bool LpReference::available() { return false; }
std::optional<double> LpReference::optimum(int, const std::vector<Row>&) const {
    throw std::logic_error("built without GLPK");
}

#endif

}  // namespace vemo::test::solver_script
