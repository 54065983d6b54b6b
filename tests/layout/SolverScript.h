#pragma once
// Operation lists for the display's constraint solver, replayed on a solver while a model keeps
// what is present, and the solver's contract checked after each step: no optimization cut short,
// every required constraint that is not demoted holds, none that the step demoted could hold with
// those (the LP reference, else a fresh solver, says), and the weighted error of the solution
// (Σ strength × error over the others, a demoted one at kDemotedStrength) equals a fresh
// solver's built from the same set (and the LP optimum, when a reference is given).
//
// Variables and constraints are named by numbers the operations give them, so an operation
// whose names are gone (a list being shrunk) is skipped, and a list prints as the C++ that makes it.

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/layout/SimplexSolver.h"
#include "tests/layout/SolverLpReference.h"

namespace vemo::test::solver_script {

using plat::layout::SimplexSolver;
using plat::ui::Relation;
constexpr Relation eq = Relation::equal, le = Relation::lessThanOrEqual, ge = Relation::greaterThanOrEqual;
constexpr double kReq = SimplexSolver::kRequired;
// The display's strengths: priority p becomes p³.
constexpr double kPin = 999.0 * 999 * 999, k750 = 750.0 * 750 * 750, k250 = 250.0 * 250 * 250;

struct Op {
    enum Kind { variable, add, remove, setConstant, edit, suggest, removeEdit, removeVariable } kind;
    int name = 0;  // what it makes (variable, add) or names (the rest; a variable for the edits)
    std::vector<std::pair<int, double>> terms{};  // add: (variable, coefficient)
    double constant = 0;  // add, setConstant; the value for edit and suggest
    Relation relation = eq;
    double strength = 0;  // add, edit
};

inline Op variable(int name) { return {Op::variable, name}; }
inline Op add(int name, std::vector<std::pair<int, double>> terms, double constant, Relation relation,
              double strength) {
    return {Op::add, name, std::move(terms), constant, relation, strength};
}
inline Op remove(int name) { return {Op::remove, name}; }
inline Op setConstant(int name, double constant) { return {Op::setConstant, name, {}, constant}; }
inline Op edit(int variable, double strength, double value) { return {Op::edit, variable, {}, value, eq, strength}; }
inline Op suggest(int variable, double value) { return {Op::suggest, variable, {}, value}; }
inline Op removeEdit(int variable) { return {Op::removeEdit, variable}; }
inline Op removeVariable(int variable) { return {Op::removeVariable, variable}; }

std::string strengthName(double strength);
std::string print(const Op& op);
std::string print(const std::vector<Op>& ops);

// A solver following operations, with the model of what is present.
class Replay {
public:
    struct Present {
        std::vector<std::pair<int, double>> terms;
        double constant = 0;
        Relation relation = eq;
        double strength = 0;
        SimplexSolver::Constraint id = 0;  // 0 for an edit
        bool demoted = false;
        // What its error weighs in the objective: 0 when required, the strength when not, and
        // kDemotedStrength per unit of the constraint scaled to a largest coefficient of 1 when demoted.
        double weight() const;
    };

    // Applies `op`; false when it names something that is not there (it is skipped).
    bool apply(const Op& op);
    // What breaks the contract now, or empty. With `lp`, the optimum is checked against it too
    // (lpVerdict); where the reference itself fails, `referenceFailures` counts it and that check
    // is skipped.
    std::string check(const LpReference* lp, size_t* referenceFailures = nullptr) const;
    // After a required constraint was added (or changed) and came back demoted: empty when the
    // reference finds it cannot hold together with the required ones that do.
    std::string checkDemotion(int name, const LpReference& lp, size_t* referenceFailures = nullptr) const;
    // The same without the reference: empty unless a fresh solver given the required ones that hold,
    // then this one, keeps them all.
    std::string checkDemotionFresh(int name) const;
    // The required constraints present that are demoted.
    std::set<int> demotedNames() const;

    const SimplexSolver& solver() const { return solver_; }
    double value(int variable) const;
    bool demoted(int name) const;
    // The constraints present (edits under the negative of their variable's name), a demoted one
    // at kDemotedStrength.
    std::map<int, Present> effective() const;

    // "Σ terms + constant" at `value`, and how far that breaks the relation.
    static double residual(const Present& c, const std::function<double(int)>& value);
    static double errorOf(const Present& c, double residual);

private:
    bool named(const std::vector<std::pair<int, double>>& terms) const;

    SimplexSolver solver_;
    std::map<int, SimplexSolver::Variable> variables_;
    std::map<int, Present> constraints_;
    std::map<int, Present> edits_;  // by variable
};

// What the LP reference finds wrong with a solution (`value` of each variable name, `index` its
// column), or empty. The weighted error must be the optimum's; then level by level, at each weight
// but the heaviest where the constraints weighing at most that are broken, their weighted error
// must be the least they can have while every heavier one is broken no more than here (beyond the
// rounding of its residual: what that rounding is worth to them, by the reference's dual values,
// is allowed too). So a
// strength-1000 wish 60 points off is seen beside pinned frames, whose weights of 1e9 give the
// whole sum a slack larger than that. Throws LpReference::Failure when the reference fails.
std::string lpVerdict(const std::map<int, Replay::Present>& present, const std::function<double(int)>& value,
                      const std::map<int, int>& index, const LpReference& lp);

// The largest value the solver's contract covers, and what `Replay::check` returns (followed by
// the variable) when a sound solution of the set needs a larger one.
constexpr double kLargestValue = 1e6;
inline const std::string kOutOfRange = "range: beyond the values the solver covers: variable ";

struct RunCounts {
    size_t checked = 0;  // operations applied and checked
    size_t referenceFailures = 0;  // checks the LP reference could not answer (not the solver's fault)
    size_t outOfRange = 0;  // lists stopped where their values went beyond kLargestValue
    size_t rebuilt = 0;  // tableaus the solvers replayed made again after rounding made them unsound
    double slowest = 0;  // the longest one operation took in the solver, in seconds
    std::string slowestOp{};  // that operation
};

// Replays `ops`, checking after every step; returns the first failure ("step N: …") or empty.
// A list stops (passing) where its values go beyond kLargestValue. `failedAt` (when given)
// receives the failing step's index; `counts` adds up what was checked.
std::string run(const std::vector<Op>& ops, const LpReference* lp, size_t* failedAt = nullptr,
                RunCounts* counts = nullptr);

// What kind of failure `run` returned: "required", "weighted", "lp", "fresh", "exhausted", "unsound",
// "demotion".
std::string failureKind(const std::string& failure);

// Drops operations from a failing list while it still fails the same way.
std::vector<Op> shrink(std::vector<Op> ops, const LpReference* lp);

}  // namespace vemo::test::solver_script
