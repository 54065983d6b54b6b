#include "tests/layout/SolverScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace vemo::test::solver_script {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

const char* relationName(Relation relation) { return relation == eq ? "eq" : relation == le ? "le" : "ge"; }

// The constraint's largest coefficient (1 without terms): the solver works on each constraint
// divided by it, so that a constraint's overall scale does not matter.
double largestOf(const Replay::Present& c) {
    double largest = 0;
    for (const auto& term : c.terms) largest = std::max(largest, std::fabs(term.second));
    return largest > 0 ? largest : 1;
}

// How far the expression may be off and still be taken as holding: rounding relative to the
// sizes that were added up, in the units of the constraint as the solver has it (a relation
// written a million times larger may be off a million times more, one written a million times
// smaller a million times less). A value counts up to the largest the contract covers: a solution
// whose values ran off to 1e15 does not hide a required constraint broken by 52.
double slack(const Replay::Present& c, const std::function<double(int)>& value) {
    double size = std::fabs(c.constant);
    for (const auto& [variable, coefficient] : c.terms)
        size += std::fabs(coefficient) * std::min(std::fabs(value(variable)), kLargestValue);
    return 1e-7 * (largestOf(c) + size);
}

// The constraint as a row for the LP reference, divided by its largest coefficient (`weight`
// multiplied by it: the same objective). GLPK's tolerances are absolute: given a row written a
// million times smaller, it may break that row by a million times more in the row's own units.
LpReference::Row lpRow(const Replay::Present& c, const std::map<int, int>& index, double weight) {
    const double largest = largestOf(c);
    LpReference::Row row{{}, c.constant / largest, c.relation, weight * largest};
    for (const auto& [variable, coefficient] : c.terms)
        row.terms.emplace_back(index.at(variable), coefficient / largest);
    return row;
}

}  // namespace

std::string strengthName(double strength) {
    const std::pair<double, const char*> names[] = {{kReq, "kReq"}, {kPin, "kPin"}, {k750, "k750"}, {k250, "k250"}};
    for (const auto& [value, name] : names)
        if (strength == value) return name;
    return number(strength);
}

std::string print(const Op& op) {
    const std::string name = std::to_string(op.name);
    switch (op.kind) {
    case Op::variable: return "variable(" + name + ")";
    case Op::add: {
        std::string terms;
        for (const auto& [variable, coefficient] : op.terms)
            terms += std::string(terms.empty() ? "" : ", ") + "{" + std::to_string(variable) + ", " +
                     number(coefficient) + "}";
        return "add(" + name + ", {" + terms + "}, " + number(op.constant) + ", " + relationName(op.relation) + ", " +
               strengthName(op.strength) + ")";
    }
    case Op::remove: return "remove(" + name + ")";
    case Op::setConstant: return "setConstant(" + name + ", " + number(op.constant) + ")";
    case Op::edit: return "edit(" + name + ", " + strengthName(op.strength) + ", " + number(op.constant) + ")";
    case Op::suggest: return "suggest(" + name + ", " + number(op.constant) + ")";
    case Op::removeEdit: return "removeEdit(" + name + ")";
    case Op::removeVariable: return "removeVariable(" + name + ")";
    }
    return "";
}

std::string print(const std::vector<Op>& ops) {
    std::string text = "{";
    for (size_t i = 0; i < ops.size(); ++i) text += (i ? ",\n " : "") + print(ops[i]);
    return text + "}";
}

bool Replay::named(const std::vector<std::pair<int, double>>& terms) const {
    return std::all_of(terms.begin(), terms.end(), [this](const auto& term) { return variables_.count(term.first); });
}

bool Replay::apply(const Op& op) {
    switch (op.kind) {
    case Op::variable:
        if (variables_.count(op.name)) return false;
        variables_[op.name] = solver_.newVariable();
        return true;
    case Op::add: {
        if (constraints_.count(op.name) || !named(op.terms)) return false;
        std::vector<SimplexSolver::Term> terms;
        for (const auto& [variable, coefficient] : op.terms) terms.push_back({variables_.at(variable), coefficient});
        const auto id = solver_.add(terms, op.constant, op.relation, op.strength);
        if (!id) return false;
        constraints_[op.name] = {op.terms, op.constant, op.relation, op.strength, id};
        return true;
    }
    case Op::remove: {
        auto it = constraints_.find(op.name);
        if (it == constraints_.end()) return false;
        solver_.remove(it->second.id);
        constraints_.erase(it);
        return true;
    }
    case Op::setConstant: {
        auto it = constraints_.find(op.name);
        if (it == constraints_.end()) return false;
        if (!solver_.setConstant(it->second.id, op.constant)) return false;
        it->second.constant = op.constant;
        return true;
    }
    case Op::edit: {
        if (!variables_.count(op.name) || edits_.count(op.name)) return false;
        if (!solver_.addEdit(variables_.at(op.name), op.strength, op.constant)) return false;
        edits_[op.name] = {{{op.name, 1}}, -op.constant, eq, std::min(op.strength, SimplexSolver::kDemotedStrength)};
        return true;
    }
    case Op::suggest: {
        auto it = edits_.find(op.name);
        if (it == edits_.end() || !solver_.suggest(variables_.at(op.name), op.constant)) return false;
        it->second.constant = -op.constant;
        return true;
    }
    case Op::removeEdit:
        if (!edits_.count(op.name)) return false;
        solver_.removeEdit(variables_.at(op.name));
        edits_.erase(op.name);
        return true;
    case Op::removeVariable: {
        auto it = variables_.find(op.name);
        if (it == variables_.end()) return false;
        solver_.removeVariable(it->second);
        variables_.erase(it);
        edits_.erase(op.name);
        std::erase_if(constraints_, [&](const auto& entry) {
            const auto& terms = entry.second.terms;
            return std::any_of(terms.begin(), terms.end(), [&](const auto& term) { return term.first == op.name; });
        });
        return true;
    }
    }
    return false;
}

double Replay::value(int variable) const {
    auto it = variables_.find(variable);
    return it == variables_.end() ? 0.0 : solver_.value(it->second);
}

bool Replay::demoted(int name) const {
    auto it = constraints_.find(name);
    return it != constraints_.end() && solver_.demoted(it->second.id);
}

std::map<int, Replay::Present> Replay::effective() const {
    std::map<int, Present> present;
    for (const auto& [name, c] : constraints_) {
        Present weighed = c;
        weighed.demoted = c.strength >= kReq && solver_.demoted(c.id);
        weighed.strength = weighed.demoted ? SimplexSolver::kDemotedStrength : std::min(c.strength, kReq);
        present[name] = weighed;
    }
    for (const auto& [variable, e] : edits_) present[-variable - 1] = e;
    return present;
}

double Replay::Present::weight() const {
    if (!demoted) return strength >= kReq ? 0 : strength;
    double largest = 0;
    for (const auto& term : terms) largest = std::max(largest, std::fabs(term.second));
    return SimplexSolver::kDemotedStrength / (largest > 0 ? largest : 1);
}

double Replay::residual(const Present& c, const std::function<double(int)>& value) {
    double sum = c.constant;
    for (const auto& [variable, coefficient] : c.terms) sum += coefficient * value(variable);
    return sum;
}

double Replay::errorOf(const Present& c, double residual) {
    return c.relation == eq   ? std::fabs(residual)
           : c.relation == le ? std::max(0.0, residual)
                              : std::max(0.0, -residual);
}

std::string Replay::check(const LpReference* lp, size_t* referenceFailures) const {
    if (solver_.exhausted()) return "exhausted: an optimization was cut short";
    if (solver_.unsound()) return "unsound: a constraint or prices stayed off after the tableau was made again";
    const auto present = effective();
    const std::function<double(int)> mine = [this](int variable) { return value(variable); };
    // The same set from scratch, each constraint at the strength it is weighed at.
    SimplexSolver fresh;
    std::map<int, SimplexSolver::Variable> variables;
    for (const auto& entry : variables_) variables[entry.first] = fresh.newVariable();
    for (const auto& [name, c] : present) {
        std::vector<SimplexSolver::Term> terms;
        // A demoted one weighs kDemotedStrength per unit of the constraint scaled to a largest
        // coefficient of 1: given so scaled, at that strength, it weighs the same.
        const double scale = c.demoted ? c.weight() / SimplexSolver::kDemotedStrength : 1;
        for (const auto& [variable, coefficient] : c.terms)
            terms.push_back({variables.at(variable), coefficient * scale});
        const auto id = fresh.add(terms, c.constant * scale, c.relation, c.strength);
        if (fresh.demoted(id))
            return "fresh: a fresh solver cannot keep constraint " + std::to_string(name) + " that holds here";
    }
    if (fresh.exhausted()) return "exhausted: a fresh solver's optimization was cut short";
    if (fresh.unsound()) return "unsound: a fresh solver's tableau stayed unsound after it was made again";
    const std::function<double(int)> theirs = [&](int variable) { return fresh.value(variables.at(variable)); };
    // The solver's contract holds for values up to 1e6: a set whose solution needs more (0.005
    // beside 200 twice over multiplies by 1.6e9) is beyond it, when both solvers went there (a
    // fresh solver that broke a required constraint may have run off alone).
    const auto beyond = [](double v) { return std::fabs(v) > kLargestValue * (1 + 1e-7); };
    for (const auto& entry : variables)
        if (beyond(fresh.value(entry.second)) &&
            std::any_of(variables_.begin(), variables_.end(), [&](const auto& v) { return beyond(value(v.first)); }))
            return kOutOfRange + std::to_string(entry.first) + " = " + number(fresh.value(entry.second));

    // Every required one holds, to rounding of its terms.
    double error = 0, tolerance = 0, freshError = 0;
    for (const auto& [name, c] : present) {
        const double off = errorOf(c, residual(c, mine));
        freshError += c.weight() * errorOf(c, residual(c, theirs));
        if (!c.weight()) {
            if (off > slack(c, mine))
                return "required: constraint " + std::to_string(name) + " is off by " + number(off);
            continue;
        }
        error += c.weight() * off;
        tolerance += c.weight() * slack(c, mine);
    }
    if (std::fabs(error - freshError) > tolerance)
        return "weighted: error " + number(error) + ", a fresh solver's " + number(freshError);

    if (!lp) return "";
    std::map<int, int> index;
    for (const auto& entry : variables_) index.emplace(entry.first, int(index.size()));
    try {
        return lpVerdict(present, mine, index, *lp);
    } catch (const LpReference::Failure& e) {
        // The reference's own fault: counted apart, the solver is not judged by it.
        if (referenceFailures) ++*referenceFailures;
        if (std::getenv("VEMO_SOLVER_SHOW_REFERENCE")) std::fprintf(stderr, "reference: %s\n", e.what());
        return "";
    } catch (const std::exception& e) {
        return std::string("lp: ") + e.what();
    }
}

std::string lpVerdict(const std::map<int, Replay::Present>& present, const std::function<double(int)>& value,
                      const std::map<int, int>& index, const LpReference& lp) {
    struct Judged {
        const Replay::Present* c;
        double weight, off, slack;
        // How much more a heavier one may be broken: the rounding of its residual, far less than its
        // slack, which the reference would spend on the lighter ones (through a coefficient of 0.005
        // a slack of 1e-9 of a large term moves a variable a lot).
        double rounding;
    };
    std::vector<Judged> judged;
    std::vector<double> weights;
    double error = 0, tolerance = 0;
    for (const auto& [name, c] : present) {
        const double allowed = slack(c, value);
        const Judged j{&c, c.weight(), Replay::errorOf(c, Replay::residual(c, value)), allowed, allowed * 1e-8};
        judged.push_back(j);
        if (j.weight) weights.push_back(j.weight);
        error += j.weight * j.off;
        tolerance += j.weight * j.slack;
    }
    std::sort(weights.begin(), weights.end());
    weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    // A required one holds as the solver holds it, to the 1e-9 of its terms (a hundredth of its
    // slack) that the solver takes as holding: a conflict that small is no conflict. In its own units.
    const auto requiredCap = [](const Judged& j) { return std::min(j.off, j.slack * 1e-2) + j.rounding; };
    // The rows for the optimum of the constraints weighing at most `level`, every heavier one
    // broken at most as much as here.
    const auto rows = [&](double level) {
        std::vector<LpReference::Row> out;
        for (const Judged& j : judged) {
            LpReference::Row row = lpRow(*j.c, index, j.weight <= level ? j.weight : 0);
            if (j.weight > level) row.cap = (j.off + j.rounding) / largestOf(*j.c);
            if (!j.weight) row.cap = requiredCap(j) / largestOf(*j.c);
            if (j.weight > level || !j.weight) row.give = j.rounding / largestOf(*j.c);
            out.push_back(std::move(row));
        }
        return out;
    };
    const std::optional<double> optimum = lp.optimum(int(index.size()), rows(HUGE_VAL));
    if (!optimum) return "lp: the required constraints kept here cannot all hold";
    if (std::fabs(error - *optimum) > tolerance) {
        // A solution that keeps every required row within the cap given it here is a point of the
        // reference's own problem: an optimum above its error is the reference's failure. Taken
        // exactly, three required rows dependent but for the rounding of their decimals (1e-14) pin
        // one point far from where the solver holds them to 1e-16 of their terms.
        const bool within = std::all_of(judged.begin(), judged.end(),
                                        [&](const Judged& j) { return j.weight > 0 || j.off <= requiredCap(j); });
        if (within && error < *optimum)
            throw LpReference::Failure("an optimum of " + number(*optimum) + " above a solution that holds, of " +
                                       number(error));
        return "lp: weighted error " + number(error) + ", the optimum " + number(*optimum);
    }
    // Level by level, lightest first: a heavy weight's slack must not hide a lighter wish's error.
    for (size_t at = 0; at + 1 < weights.size(); ++at) {
        const double level = weights[at];
        double lighter = 0, lighterTolerance = 0;
        for (const Judged& j : judged)
            if (j.weight && j.weight <= level) {
                lighter += j.weight * j.off;
                lighterTolerance += j.weight * j.slack;
            }
        // The solver's precision next to the sizes of a level's errors: with coefficients 4e4 apart
        // in one constraint (0.005 beside 200) a solution is exact to about 1e-6 of them.
        lighterTolerance += 1e-5 * lighter;
        if (lighter <= lighterTolerance) continue;
        // What the reference gains from the rounding its caps allow is no fault of the solver's:
        // through a coefficient of 0.005, 4e-7 of a heavy error's 7891.2 moved a wish by 1.7e-4.
        double bought = 0;
        const std::optional<double> least = lp.optimum(int(index.size()), rows(level), &bought);
        if (!least) throw LpReference::Failure("no solution with the errors of this one at weight " + number(level));
        if (lighter > *least + bought + lighterTolerance)
            return "lp: at weights up to " + number(level) + " weighted error " + number(lighter) +
                   ", the least with every heavier one broken no more " + number(*least);
    }
    return "";
}

std::string Replay::checkDemotion(int name, const LpReference& lp, size_t* referenceFailures) const {
    auto present = effective();
    present[name].strength = kReq;
    present[name].demoted = false;
    std::map<int, int> index;
    for (const auto& entry : variables_) index.emplace(entry.first, int(index.size()));
    std::vector<LpReference::Row> rows;
    for (const auto& [other, c] : present)
        if (!c.weight()) rows.push_back(lpRow(c, index, 0));
    std::optional<double> optimum;
    try {
        optimum = lp.optimum(int(index.size()), rows);
    } catch (const LpReference::Failure&) {
        if (referenceFailures) ++*referenceFailures;
        return "";
    } catch (const std::exception& e) {
        return std::string("lp: ") + e.what();
    }
    if (optimum)
        return "demotion: constraint " + std::to_string(name) + " was demoted but holds with the required ones";
    return "";
}

std::set<int> Replay::demotedNames() const {
    std::set<int> names;
    for (const auto& [name, c] : constraints_)
        if (c.strength >= kReq && solver_.demoted(c.id)) names.insert(name);
    return names;
}

std::string Replay::checkDemotionFresh(int name) const {
    // The required ones that hold, then this one: a fresh solver that keeps them all shows they
    // can hold together. One that demotes it too proves nothing either way.
    SimplexSolver fresh;
    std::map<int, SimplexSolver::Variable> variables;
    for (const auto& entry : variables_) variables[entry.first] = fresh.newVariable();
    const auto addTo = [&](const Present& c) {
        std::vector<SimplexSolver::Term> terms;
        for (const auto& [variable, coefficient] : c.terms) terms.push_back({variables.at(variable), coefficient});
        return fresh.add(terms, c.constant, c.relation, kReq);
    };
    const auto present = effective();
    bool kept = true;
    for (const auto& [other, c] : present)
        if (other != name && !c.weight()) kept = !fresh.demoted(addTo(c)) && kept;
    const Present& c = constraints_.at(name);
    if (!kept || fresh.demoted(addTo(c)) || fresh.exhausted()) return "";
    const std::function<double(int)> theirs = [&](int variable) { return fresh.value(variables.at(variable)); };
    for (const auto& [other, held] : present)
        if ((other == name || !held.weight()) && errorOf(held, residual(held, theirs)) > slack(held, theirs)) return "";
    return "demotion: constraint " + std::to_string(name) +
           " was demoted but a fresh solver keeps it with the "
           "required ones";
}

std::string run(const std::vector<Op>& ops, const LpReference* lp, size_t* failedAt, RunCounts* counts) {
    Replay replay;
    struct Rebuilt {
        const Replay& replay;
        RunCounts* counts;
        ~Rebuilt() {
            if (counts) counts->rebuilt += replay.solver().rebuilt();
        }
    } rebuilt{replay, counts};
    size_t* referenceFailures = counts ? &counts->referenceFailures : nullptr;
    for (size_t step = 0; step < ops.size(); ++step) {
        const Op& op = ops[step];
        const std::set<int> demoted = replay.demotedNames();
        const auto started = std::chrono::steady_clock::now();
        if (!replay.apply(op)) continue;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (counts && took > counts->slowest) {
            counts->slowest = took;
            counts->slowestOp = print(op);
        }
        std::string failure = replay.check(lp, referenceFailures);
        if (failure.rfind(kOutOfRange, 0) == 0) {
            if (counts) ++counts->outOfRange;
            return "";
        }
        if (counts) ++counts->checked;
        // Each required constraint demoted by this step (added or put back demoted, or demoted as
        // the tableau was made again) must conflict with the required ones that hold.
        const bool readded = (op.kind == Op::add && op.strength >= kReq) || op.kind == Op::setConstant;
        for (int name : replay.demotedNames()) {
            if (!failure.empty()) break;
            if (demoted.count(name) && !(readded && name == op.name)) continue;
            failure = lp ? replay.checkDemotion(name, *lp, referenceFailures) : replay.checkDemotionFresh(name);
        }
        if (!failure.empty()) {
            if (failedAt) *failedAt = step;
            return "step " + std::to_string(step) + " (" + print(op) + "): " + failure;
        }
    }
    return "";
}

std::string failureKind(const std::string& failure) {
    const size_t at = failure.find("): ");
    return at == std::string::npos ? failure : failure.substr(at + 3, failure.find(':', at + 3) - at - 3);
}

std::vector<Op> shrink(std::vector<Op> ops, const LpReference* lp) {
    size_t failedAt = 0;
    const std::string failure = run(ops, lp, &failedAt);
    if (failure.empty()) return ops;
    ops.resize(failedAt + 1);
    // The kind of failure must stay the same while operations go.
    const auto kind = failureKind;
    const std::string wanted = kind(failure);
    for (size_t chunk = std::max<size_t>(1, ops.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
        bool dropped = false;
        for (size_t at = 0; at < ops.size();) {
            std::vector<Op> fewer = ops;
            fewer.erase(fewer.begin() + long(at), fewer.begin() + long(std::min(ops.size(), at + chunk)));
            const std::string result = run(fewer, lp);
            if (!result.empty() && kind(result) == wanted) {
                ops = std::move(fewer);
                dropped = true;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1 && !dropped) return ops;
    }
}

}  // namespace vemo::test::solver_script
