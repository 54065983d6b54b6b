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
// other required one still holds) and `demoted` says so; non-finite input is refused; Bland's
// rule and a pivot budget bound every optimization. Removing a constraint keeps every other
// required one holding: a required equality that another made redundant holds exactly once that
// other goes. A removed constraint leaves nothing in the tableau, and a removed variable takes the
// constraints that still name it with it, so the tableau's size follows what is present. Pure
// code; one thread at a time.
//
// Numbers: each constraint is scaled when added so that its largest coefficient is 1 (its
// strength scaled back, so weights keep their meaning in the caller's units), so a constraint's
// overall scale does not matter. A sum that cancels to less than 1e-12 of what was added up is
// rounding and taken as 0; so is an objective coefficient below 1e-12 of the largest weight
// present (strength × largest coefficient: 1e-3 next to a demoted 1e9, so a weak strength of 1
// still counts), and one no row bounds below 1e-9 of the largest weight since nothing was
// weighted. Constants are 0 within 1e-7 in a row's units: a solution is exact to that for values
// up to about 1e6 (layouts in points) and coefficients within one constraint a few orders of
// magnitude apart at most (a spread of 1e6 inside one constraint makes the tableau
// ill-conditioned: tiny pivots, answers off by more than 1e-7).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/layout/SolverObjective.h"
#include "platform/layout/SolverRow.h"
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
    size_t rowCount() const { return rows_.size(); }
    size_t constraintCount() const { return constraints_.size(); }
    size_t variableCount() const { return variables_.size(); }
    // Optimizations cut short since the solver was made, by the pivot budget or by a candidate no
    // row bounds that is more than rounding (0 in a sound run).
    size_t exhausted() const { return exhausted_; }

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
    bool addWithArtificial(const Row& row, Symbol marker);
    void substitute(Symbol symbol, const Row& row);
    void pivotIn(Symbol leaving, Symbol entering);
    Symbol leavingFor(Symbol entering) const;
    bool optimize(SolverObjective& objective);
    static double largestCoefficient(const std::vector<Term>& terms);
    void dualOptimize();
    bool removeSymbolFromBasis(Symbol marker);
    void removeMarkerEffects(Symbol marker, const Info& info);
    void dropColumn(Symbol symbol);
    void uninstall(Info& info);

    uint64_t tick_ = 0;
    std::unordered_map<Symbol, Row> rows_;
    SolverObjective objective_;
    SolverObjective* artificial_ = nullptr;
    std::unordered_map<Constraint, Info> constraints_;
    std::unordered_map<Variable, std::unordered_set<Constraint>> variables_;  // the constraints naming each
    std::unordered_map<Variable, Constraint> edits_;
    std::vector<Symbol> infeasible_;
    struct Candidate {
        Symbol basic;
        const Row* row;
        double magnitude, constant;  // of its cell (negative), and its constant (at least 0)
    };
    mutable std::vector<Candidate> candidates_;  // leavingFor's, kept for their storage
    size_t exhausted_ = 0;
};

}  // namespace plat::layout
