#pragma once
// An incremental simplex solver for linear layout constraints (internal to the platform): the
// Cassowary method. Each constraint is "Σ coefficient × variable + constant (=|<=|>=) 0" at a
// strength; required ones (≥ kRequired) must hold, the others are kept as well as their strengths
// allow (the sum of each broken one's error times its strength is made smallest). Constraints come
// and go one at a time and the tableau follows them; a non-required constraint's constant changes
// in place; edit variables are such constraints ("variable = suggested value"). Pure code; one
// thread at a time. Tolerances: SolverTolerances.h.
//
// The contract. A constraint's terms are 1 + |constant| + Σ |coefficient × value| of the
// constraint divided by its largest coefficient (its overall scale does not matter).
//  - Input: non-finite numbers, unknown variables and strengths that are not positive are refused
//    (add returns 0).
//  - Conflicts: a required constraint that cannot hold with the required ones present (its residual
//    beyond 1e-9 of its terms once they are solved and beyond 1e-13 per unit of the required
//    equalities its row is written through, or within that but beyond their rounding, 1e-13 of the
//    larger of its terms at the values it came in at and at those it ends at, and making it 0
//    leaves another required one off by more than 1e-8 of its own terms) is kept at
//    kDemotedStrength, above every non-required one, and `demoted` says so; one that holds with
//    them to that is never demoted.
//    A constraint taken as holding to 1e-9 of large terms (x = y + 0.001 beside x = y, both near
//    1e6) comes in again once they shrink so that it is off by more than 1e-9 of them: a required
//    one is demoted if it conflicts, a non-required one's error counts what it is off.
//  - Removal: a removed constraint (or variable, with every constraint naming it) leaves nothing in
//    the tableau; the tableau's size follows what is present.
//  - Every operation ends: no pivot is taken on a cell at or below 1e-10 of its row's largest (but
//    a new inequality's row is solved for its own slack, which stands in no other row); the
//    simplex cannot cycle (Bland's rule, primal and dual, once steps stop moving anything); a pivot
//    budget (10,000 + 50 × rows) is the last guard.
//  - After an operation that pivoted on cells small next to their row, the values take a step of
//    iterative refinement (each constraint's residual moved out). After one that cut an
//    optimization short, could not take a removed constraint's marker out, or so pivoted with a
//    constraint still off by more than 1e-8 of its terms (its slack or error below 0 by more than
//    that and 1e-7) or a level's prices off by 1e-6 of it, the tableau is made again from the
//    constraints, heaviest first and in the order they came within a strength (`rebuilt`), and
//    refined while a constraint is off (four steps at most). `exhausted` counts the operations
//    still cut short after that, `unsound` those after which a constraint (`off` names it) or a
//    level's prices are still off: both stay 0 in range.
//  - In range (values up to 1e6, coefficients within one constraint up to 4e4 apart): every
//    required constraint that is not demoted holds to 1e-7 of its terms, and each strength's
//    weighted error, with those below it, is the least the heavier ones allow to 1e-5 of it.
//    Beyond that range answers may be off by more, and `unsound` and `off` say so.
//  - Not yet kept: a single call on a layout is not always within a frame (16 ms):
//    bench/layout_solver.cpp's slowest is 2.5 ms at 25 views in a row, 8 ms at 50 and 50-57 ms at
//    100, and 11 ms at 100 views as four rows of 25 (28 ms in the lists of seeds 9-16): a call takes
//    5-90 pivots, each substituting into most of a tableau of 1,100 rows and 150,000-780,000 cells,
//    up to 20 ms.

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/layout/SolverTableau.h"
#include "platform/ui/LayoutConstraint.h"

namespace plat::layout {

class SimplexSolver {
public:
    using Variable = uint64_t;  // 0 is never a variable
    using Constraint = uint64_t;  // 0 is never a constraint
    struct Term {
        Variable variable = 0;
        double coefficient = 1;
    };
    // The strength at and above which a constraint is required.
    static constexpr double kRequired = 1001001000.0;
    // Where a required constraint that conflicts is kept: above every non-required strength (per
    // unit of its error with the constraint scaled so that its largest coefficient is 1).
    static constexpr double kDemotedStrength = 1000000000.0;

    SimplexSolver() = default;
    SimplexSolver(const SimplexSolver&) = delete;
    SimplexSolver& operator=(const SimplexSolver&) = delete;

    Variable newVariable();
    // Takes the variable out, with every constraint and edit still naming it.
    void removeVariable(Variable variable);

    // Adds "Σ terms + constant (relation) 0" at `strength` (≥ kRequired: required). Returns 0 for
    // non-finite input (or input that overflows once scaled), an unknown variable or a strength
    // that is not positive.
    Constraint add(const std::vector<Term>& terms, double constant, ui::Relation relation, double strength);
    void remove(Constraint constraint);
    // Whether `constraint` was required but could not hold, and was installed at kDemotedStrength.
    bool demoted(Constraint constraint) const;
    // Changes a non-required constraint's constant in place; a required (or demoted) one is taken
    // out and added again, so a demoted one holds again once what it conflicted with has gone.
    // False when `constraint` is unknown or `constant` not finite.
    bool setConstant(Constraint constraint, double constant);

    // An edit variable: "variable = value" at `strength` (below required), starting at `value`.
    bool addEdit(Variable variable, double strength, double value);
    void removeEdit(Variable variable);
    bool suggest(Variable variable, double value);

    // The variable's value in the current solution.
    double value(Variable variable) const;

    // What the tableau holds, for tests of its size: rows, and constraints and variables present.
    size_t rowCount() const { return tableau_.rowCount(); }
    size_t constraintCount() const { return constraints_.size(); }
    size_t variableCount() const { return variables_.size(); }
    // Operations that cut an optimization short (by the pivot budget, or by a candidate no row
    // bounds that is more than rounding) even after the tableau was made again.
    size_t exhausted() const { return exhausted_; }
    // Times the tableau was made again from the constraints (an optimization cut short, a marker
    // that could not be taken out, or a constraint or prices off after suspect pivots).
    size_t rebuilt() const { return rebuilt_; }
    // Pivots taken since the solver was made (a remade tableau's included).
    size_t pivots() const { return tableau_.pivots(); }
    // Operations after which a constraint was still off, or a level's prices, once the tableau was
    // made again and refined.
    size_t unsound() const { return unsound_; }
    // Whether `constraint` is off now (beyond 1e-8 of its terms): only after an operation that
    // counted in unsound() can a required one that is not demoted be.
    bool off(Constraint constraint) const;

private:
    using Symbol = SolverSymbol;
    using Row = SolverRow;
    struct Info {
        std::vector<Term> terms;
        double constant = 0;
        ui::Relation relation = ui::Relation::equal;
        double strength = 0;
        bool demoted = false;
        Symbol marker = 0;
        Symbol other = 0;
        double markerSign = 1;  // the marker's coefficient in the row as made
        double scale = 1;  // the row as made is the constraint times this
        double level = 0;  // the objective's level its errors stand in (its strength, or demoted)
        double weight = 0;  // an error's coefficient there per unit of the row's error
        // Taken as holding to kConflict of its terms, with a leftover beyond kConflict: off once
        // its terms shrink (see `rejudge`).
        bool leftover = false;
        // What its row took from the required equalities it was written through (Terms::pinned).
        double pinned = 0;
    };

    Symbol newSymbol(int kind);
    Row makeRow(Info& info, SolverTableau::Terms& terms);
    bool install(Info& info);
    bool admit(Info& info);
    bool followed(const Info& info, double start, double* left);
    Symbol chooseSubject(const Row& row, const Info& info) const;
    static double largestCoefficient(const std::vector<Term>& terms);
    void removeMarkerEffects(Symbol marker, const Info& info);
    bool uninstall(Info& info);
    double leftover(const Info& info, double* size) const;
    void track(Constraint constraint, const Info& info);
    bool rejudge();
    double residual(const Info& info, double* size) const;
    bool holds(const Info& info) const;
    bool sound() const;
    bool priced() const;
    void settle(bool remake = false);
    void refine();

    uint64_t tick_ = 0;
    SolverTableau tableau_;
    std::unordered_map<Constraint, Info> constraints_;
    std::unordered_map<Variable, std::unordered_set<Constraint>> variables_;  // the constraints naming each
    std::unordered_map<Variable, Constraint> edits_;
    std::set<Constraint> leftovers_;  // the constraints whose `leftover` is set, judged again in this order
    size_t rebuilt_ = 0;
    size_t exhausted_ = 0;
    size_t unsound_ = 0;
};

}  // namespace plat::layout
