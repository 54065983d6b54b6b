#include "tests/layout/SolverLpReference.h"

#ifdef VEMO_TEST_GLPK
#include <glpk.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace vemo::test::solver_script {

#ifdef VEMO_TEST_GLPK

bool LpReference::available() { return true; }

namespace {

using Problem = std::unique_ptr<glp_prob, decltype(&glp_delete_prob)>;

// An error column with a cap, and its row.
struct Capped {
    int column;
    const LpReference::Row* row;
};

// Columns: the variables (free), then for each weighted or capped row its errors (≥ 0, at most the
// cap): an equality's two, an inequality's one; `capped` (when given) gets those with a cap. Rows:
// "Σ terms (− over + under) (relation) −constant".
Problem build(int variables, const std::vector<LpReference::Row>& rows, std::vector<Capped>* capped = nullptr) {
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
                if (std::isfinite(row.cap)) {
                    glp_set_col_bnds(lp.get(), column, row.cap > 0 ? GLP_DB : GLP_FX, 0, row.cap);
                    if (capped) capped->push_back({column, &row});
                } else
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

// How far a row that is not weighed may be off in the reference's solution, next to its terms:
// rounding alone. Anything a required or capped row is off by, a lighter one may gain from, and
// through a coefficient of 2.5e-5 (0.005 beside 200) 40,000 times over: GLPK's exact simplex has
// answered a solution off a cap by 5e-11 of it, which moved a strength-1 wish by 7e-4.
constexpr double kHolds = 1e-11;

// Whether the solution `lp` holds keeps every row that is not weighed, to rounding of its terms
// (a capped one within its cap).
bool holds(glp_prob* lp, const std::vector<LpReference::Row>& rows) {
    for (const LpReference::Row& row : rows) {
        if (row.weight > 0) continue;
        double sum = row.constant, size = std::fabs(row.constant);
        for (const auto& [variable, coefficient] : row.terms) {
            const double value = glp_get_col_prim(lp, variable + 1);
            sum += coefficient * value;
            size += std::fabs(coefficient * value);
        }
        const double off = row.relation == plat::ui::Relation::equal             ? std::fabs(sum)
                           : row.relation == plat::ui::Relation::lessThanOrEqual ? std::max(0.0, sum)
                                                                                 : std::max(0.0, -sum);
        if (off > (std::isfinite(row.cap) ? row.cap : 0) + kHolds * (1 + size)) return false;
    }
    return true;
}

// Σ over the capped error columns of what the solution `lp`'s objective falls by per unit of the
// column's cap (its dual value) times the room the answer had that the solver did not: the row's
// give, and what the answer is above the cap. GLPK's exact simplex answers errors above their caps
// by up to 2e-10 of them, which through coefficients of 0.005 beside 200 and 2e5 has been worth 2.4
// (1.5 %) to a strength-1 wish.
double boughtBy(glp_prob* lp, const std::vector<Capped>& capped) {
    double bought = 0;
    for (const auto& [column, row] : capped) {
        const double beyond = std::max(0.0, glp_get_col_prim(lp, column) - row->cap);
        bought += std::max(0.0, -glp_get_col_dual(lp, column)) * (row->give + beyond);
    }
    return bought;
}

}  // namespace

// GLPK's exact simplex can call a consistent set infeasible (a set with a coefficient of 4.28125),
// and its floating-point one can miss a feasible point by its tolerance: each one's solution is
// checked here, and an optimum is taken only from a solution that holds (the exact one first).
// Both infeasible: infeasible; else the reference failed.
std::optional<double> LpReference::optimum(int variables, const std::vector<Row>& rows, double* bought) const {
    if (bought) *bought = 0;
    if (rows.empty()) return 0.0;
    glp_term_out(GLP_OFF);
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    // Bounded: GLPK's floating-point simplex can stall on a degenerate set.
    parameters.it_lim = 20000;
    parameters.tm_lim = 10000;
    Problem floating = build(variables, rows);
    int floatingFailed = glp_simplex(floating.get(), &parameters);
    if (floatingFailed) {
        // A stall on a degenerate set: once more from scratch by the dual method.
        floating = build(variables, rows);
        parameters.meth = GLP_DUALP;
        floatingFailed = glp_simplex(floating.get(), &parameters);
    }
    const int floatingStatus = floatingFailed ? GLP_UNDEF : glp_get_status(floating.get());
    const double floatingValue = glp_get_obj_val(floating.get());
    const bool floatingHolds = floatingStatus == GLP_OPT && holds(floating.get(), rows);
    // The exact one from scratch (not from the floating-point basis, which may be the wrong one).
    std::vector<Capped> capped;  // the same columns in both problems
    Problem exact = build(variables, rows, &capped);
    const int exactFailed = glp_exact(exact.get(), &parameters);
    const int exactStatus = exactFailed ? GLP_UNDEF : glp_get_status(exact.get());
    const double exactValue = glp_get_obj_val(exact.get());
    const bool exactHolds = exactStatus == GLP_OPT && holds(exact.get(), rows);
    if (exactStatus == GLP_NOFEAS && floatingStatus == GLP_NOFEAS) return std::nullopt;
    // The exact one when its solution holds; the floating-point one only where the exact one
    // failed (its tolerance lets it break a cap a little, which a lighter weight gains from).
    if (exactHolds) {
        if (bought) *bought = boughtBy(exact.get(), capped);
        return exactValue;
    }
    // Where the exact one answered an optimum that misses a row a little, the floating-point one
    // stands only where it agrees: it has missed a direction worth 4e-6 a unit over a step of 1e6
    // (an optimum of 16,000 against the exact one's 11,833).
    if (floatingHolds &&
        (exactStatus != GLP_OPT || std::fabs(floatingValue - exactValue) <= 1e-9 * (1 + std::fabs(exactValue)))) {
        if (bought) *bought = boughtBy(floating.get(), capped);
        return floatingValue;
    }
    throw Failure("GLPK's floating-point answer (status " + std::to_string(floatingStatus) + ", " +
                  number(floatingValue) + ") and exact one (status " + std::to_string(exactStatus) + ", " +
                  number(exactValue) + ") disagree");
}

#else

bool LpReference::available() { return false; }
std::optional<double> LpReference::optimum(int, const std::vector<Row>&, double*) const {
    throw std::logic_error("built without GLPK");
}

#endif

}  // namespace vemo::test::solver_script
