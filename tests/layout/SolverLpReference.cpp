#include "tests/layout/SolverLpReference.h"

#ifdef VEMO_TEST_GLPK
#include <glpk.h>
#endif

#include <stdexcept>
#include <string>

namespace vemo::test::solver_script {

#ifdef VEMO_TEST_GLPK

bool LpReference::available() { return true; }

// Columns: the variables (free), then for each weighted row its errors (≥ 0): an equality's
// two, an inequality's one. Rows: "Σ terms (− over + under) (relation) −constant".
std::optional<double> LpReference::optimum(int variables, const std::vector<Row>& rows) const {
    if (rows.empty()) return 0.0;
    glp_term_out(GLP_OFF);
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    // One more column, fixed at 0: GLPK wants one even when the rows name no variable.
    glp_add_cols(lp, variables + 1);
    for (int j = 1; j <= variables; ++j) glp_set_col_bnds(lp, j, GLP_FR, 0, 0);
    glp_set_col_bnds(lp, variables + 1, GLP_FX, 0, 0);
    if (!rows.empty()) glp_add_rows(lp, int(rows.size()));
    std::vector<int> index{0};
    std::vector<double> value{0};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const int r = int(i) + 1;
        const double bound = -row.constant;
        glp_set_row_bnds(lp, r,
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
        if (row.weight > 0) {
            // An error that moves the expression back to where the relation holds.
            std::vector<double> signs;
            if (row.relation != plat::ui::Relation::lessThanOrEqual) signs.push_back(1);
            if (row.relation != plat::ui::Relation::greaterThanOrEqual) signs.push_back(-1);
            for (double sign : signs) {
                const int column = glp_add_cols(lp, 1);
                glp_set_col_bnds(lp, column, GLP_LO, 0, 0);
                glp_set_obj_coef(lp, column, row.weight);
                at.push_back(column);
                coefficients.push_back(sign);
            }
        }
        glp_set_mat_row(lp, r, int(at.size()) - 1, at.data(), coefficients.data());
    }
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    // Bounded: GLPK's floating-point simplex can stall on a degenerate set; the exact one decides.
    parameters.it_lim = 20000;
    parameters.tm_lim = 10000;
    glp_simplex(lp, &parameters);  // a start for the exact one
    const int failed = glp_exact(lp, &parameters);
    const int status = glp_get_status(lp);
    const double result = glp_get_obj_val(lp);
    glp_delete_prob(lp);
    if (failed) throw std::runtime_error("GLPK's exact simplex failed: " + std::to_string(failed));
    if (status == GLP_NOFEAS) return std::nullopt;
    if (status != GLP_OPT) throw std::runtime_error("GLPK found no optimum");
    return result;
}

#else

bool LpReference::available() { return false; }
std::optional<double> LpReference::optimum(int, const std::vector<Row>&) const {
    throw std::logic_error("built without GLPK");
}

#endif

}  // namespace vemo::test::solver_script
