#pragma once
// An incremental simplex solver for linear layout constraints (internal to the platform): the
// Cassowary method. Each constraint is "Σ coefficient × variable + constant (=|<=|>=) 0" at a
// strength; required ones must hold, the others are kept as well as their strengths allow (the
// sum of each broken one's error times its strength is made smallest). Constraints come and go
// one at a time and the tableau follows them incrementally; a non-required constraint's constant
// can be changed in place (dual-optimized, without re-solving from scratch); edit variables are
// such constraints ("variable = suggested value").
//
// It never loops and never aborts: a required constraint that cannot hold together with the
// required ones already added is installed just below required (`kDemotedStrength`, so every
// other required one still holds) and `demoted` says so; non-finite input is refused; the
// lowest candidate enters (Bland) and a pivot budget bounds every optimization. Removing a
// constraint keeps every other required one holding: a required equality that another made
// redundant holds exactly once that other goes. A removed constraint leaves nothing in the
// tableau, and a removed variable takes the constraints that still name it with it, so the
// tableau's size follows what is present. Pure code; one thread at a time.
//
// Numbers. Each constraint is scaled when added so that its largest coefficient is 1 (its strength
// scaled back, so weights keep their meaning in the caller's units): a constraint's overall scale
// does not matter. The objective is kept one row per strength (SolverObjective), so a weak wish is
// never rounding next to a heavy one (a strength of 1 on a coefficient of 1e-3 next to a demoted
// 1e9 counts, before and after the heavy one goes). Rounding is relative to what was added up, not
// to what is left (SolverRow): a cell that cancels to 1e-13 of the largest magnitude added into it
// is 0. No pivot is taken on such a cell, a constraint whose row is such cells alone is no
// constraint (a required one is redundant when its constant is 0 within 1e-7, else it conflicts and
// is demoted), and a required equality made redundant is kept as its dummies' row, so it holds once
// its twin goes. The tableau (SolverTableau) takes no pivot below 1e-9 of its row's largest cell:
// its ratio test takes, among the rows that bound a step within 1e-9, the largest pivot, and passes
// over a smaller one while the step leaves its row feasible within 1e-8; a candidate passed over is
// looked at again after the next pivot, and a constant moved by the dual simplex is finished by the
// primal one. After an operation whose pivots were small next to their row (1e-3) or met cells
// beyond 1e3, every constraint as given is checked against the tableau's values and every
// strength's prices against its reduced costs (to 1e-8 of their terms); when either is off, the
// tableau is made again from the constraints in the order they came (`rebuilt`), and when it is
// still off, each constraint's residual is taken back as a move of its constant (iterative
// refinement, twice at most). Constants are 0 within 1e-7.
//
// What holds: for values up to 1e6 and coefficients within one constraint up to 4e4 apart (0.005
// beside 200, aspect ratios such as 16/9, thirds), a required constraint that is not demoted holds
// to 1e-7 of the size of its terms (1 + |constant| + Σ |coefficient × value|), and the weighted
// error of each strength and those below it is the least the heavier ones allow, to 1e-5 of it (and
// 1e-7 of each constraint's terms; 2e-5 has been seen where a required row written a million times
// smaller meets a level of strength 1). Where such constraints chain (a value tied to another
// through two spreads of 4e4), the rounding of values near 1e6 passes into small ones (2e-5 on
// values near 16): the check and the refinement above take it back. Beyond that range it degrades
// without a word: spreads multiply through eliminations (two constraints of 0.005 beside 200 in a
// chain make values of 1e10 and tiny pivots), so answers may be off by more than 1e-7, still
// without a pivot on rounding. Nearly dependent required rows lose precision by their conditioning:
// two rows of coefficients near 45 whose determinant is 0.96, with constants of 4e7, hold to about
// 1e-7 × 45 / 0.96 of their constants' size, not to 1e-7 absolute.

#include <cstddef>
#include <cstdint>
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
    // Optimizations cut short since the solver was made, by the pivot budget or by a candidate no
    // row bounds that is more than rounding (0 in a sound run).
    size_t exhausted() const { return tableau_.exhausted(); }
    // Times the tableau was made again from the constraints because rounding had made it unsound.
    size_t rebuilt() const { return rebuilt_; }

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
    };

    Symbol newSymbol(int kind);
    Row makeRow(Info& info);
    bool install(Info& info);
    Symbol chooseSubject(const Row& row, const Info& info) const;
    static double largestCoefficient(const std::vector<Term>& terms);
    void removeMarkerEffects(Symbol marker, const Info& info);
    void uninstall(Info& info);
    double residual(const Info& info, double* size) const;
    bool sound() const;
    bool priced() const;
    void settle();
    void refine();

    uint64_t tick_ = 0;
    SolverTableau tableau_;
    std::unordered_map<Constraint, Info> constraints_;
    std::unordered_map<Variable, std::unordered_set<Constraint>> variables_;  // the constraints naming each
    std::unordered_map<Variable, Constraint> edits_;
    size_t rebuilt_ = 0;
};

}  // namespace plat::layout
