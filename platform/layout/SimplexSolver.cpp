#include "platform/layout/SimplexSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::layout {

namespace {

constexpr int kExternal = kExternalSymbol, kSlack = kSlackSymbol, kError = kErrorSymbol, kDummy = kDummySymbol;

using tolerance::kConflict;
using tolerance::kFeasible;
using tolerance::kPriced;
using tolerance::kRounding;
using tolerance::kSound;
using tolerance::kSubjectShare;
// Steps of iterative refinement after the tableau is made again, while a constraint is off.
constexpr int kRefinements = 4;

}  // namespace

SimplexSolver::Symbol SimplexSolver::newSymbol(int kind) { return (++tick_ << 2) | Symbol(kind); }

SimplexSolver::Variable SimplexSolver::newVariable() {
    const Variable variable = newSymbol(kExternal);
    variables_.emplace(variable, std::unordered_set<Constraint>{});
    return variable;
}

double SimplexSolver::value(Variable variable) const { return tableau_.value(variable); }

double SimplexSolver::largestCoefficient(const std::vector<Term>& terms) {
    double largest = 0;
    for (const Term& term : terms) largest = std::max(largest, std::fabs(term.coefficient));
    return largest;
}

// The row is the constraint scaled so that its largest coefficient is 1. Its errors stand in the
// objective's level of its strength, weighed by that coefficient (the row's error times it is the
// constraint's: the same objective); a demoted one's in the demoted level, weighed 1 per unit of
// the row's error.
SimplexSolver::Row SimplexSolver::makeRow(Info& info, SolverTableau::Terms& terms) {
    const double largest = largestCoefficient(info.terms);
    info.scale = largest > 0 ? 1.0 / largest : 1.0;
    info.level = info.strength;
    info.weight = info.demoted ? 1.0 : 1.0 / info.scale;
    Row row;
    row.constant = info.constant * info.scale;
    terms.constant = row.constant;
    terms.cells.clear();
    for (const Term& term : info.terms) {
        tableau_.addTerm(row, term.variable, term.coefficient * info.scale);
        terms.cells.emplace_back(term.variable, term.coefficient * info.scale);
    }
    // What cancelled to rounding of what was added went as it cancelled: a row of rounding alone
    // is no constraint.
    const bool required = info.strength >= kRequired;
    info.other = 0;
    if (info.relation == ui::Relation::equal) {
        if (required) {
            info.marker = newSymbol(kDummy);
            info.markerSign = 1;
            row.add(info.marker, 1);
        } else {
            info.marker = newSymbol(kError);
            info.other = newSymbol(kError);
            info.markerSign = -1;
            row.add(info.marker, -1);
            row.add(info.other, 1);
            tableau_.objective().add(info.level, info.marker, info.weight);
            tableau_.objective().add(info.level, info.other, info.weight);
        }
    } else {
        // "expression ≤ 0" is "expression + slack = 0", "expression ≥ 0" is "expression − slack = 0".
        const double sign = info.relation == ui::Relation::lessThanOrEqual ? 1.0 : -1.0;
        info.marker = newSymbol(kSlack);
        info.markerSign = sign;
        row.add(info.marker, sign);
        if (!required) {
            info.other = newSymbol(kError);
            row.add(info.other, -sign);
            tableau_.objective().add(info.level, info.other, info.weight);
        }
    }
    if (row.constant < 0) row.scale(-1.0);
    return row;
}

// A variable first: the lowest whose cell is at least kSubjectShare of the largest variable's (a
// pivot on 0.005 beside 200 would make coefficients of 4e4 and leave rounding of that size in the
// values when they cancel again), only where its cell can be pivoted on next to every cell of the
// row; then the constraint's own slack where its cell (−1) is negative: new, it stands in no other
// row, so solving for it multiplies nothing into the tableau, however large the cells the row
// took from the variables' rows (a pair of constraints 1e-5 from parallel makes cells of 1e10; the
// row made to hold through the artificial variable instead broke what held). Neither is in the
// objective, so it stays optimal. Not an error: made basic, its cost would move into the other
// symbols' reduced costs and take a primal optimization (mostly degenerate pivots); through the
// artificial variable the dual simplex weighs it against the other ways to make the row hold.
SimplexSolver::Symbol SimplexSolver::chooseSubject(const Row& row, const Info& info) const {
    const double all = row.largest();
    double largest = 0;
    for (const Row::Cell& cell : row.cells)
        if (kindOf(cell.symbol) == kExternal) largest = std::max(largest, std::fabs(cell.value));
    Symbol subject = 0;
    for (const Row::Cell& cell : row.cells)
        if (kindOf(cell.symbol) == kExternal && std::fabs(cell.value) >= kSubjectShare * largest &&
            Row::pivotable(cell.value, all) && (subject == 0 || cell.symbol < subject))
            subject = cell.symbol;
    if (subject) return subject;
    return kindOf(info.marker) == kSlack && row.coefficientOf(info.marker) < 0 ? info.marker : 0;
}

// A row with nothing to solve for enters through an artificial variable (a non-required one too,
// where its errors are what the dual simplex may take); one of dummies alone (or nothing) is
// redundant when its constant is 0 next to its terms (kConflict), else a conflict.
bool SimplexSolver::install(Info& info) {
    SolverTableau::Terms terms;
    Row row = makeRow(info, terms);
    // The terms at the values it comes in at: what rounding on the way from them is next to.
    const double start = tableau_.size(terms);
    Symbol subject = chooseSubject(row, info);
    // A required row may be off by the rounding it took from the required equalities it was
    // written through (Terms::pinned); a non-required one has errors to hold it exactly.
    const bool required = info.strength >= kRequired;
    bool allDummies = true;
    terms.pinned = 0;
    for (const Row::Cell& cell : row.cells) {
        if (kindOf(cell.symbol) != kDummy) {
            allDummies = false;
            continue;
        }
        if (required && cell.symbol != info.marker) terms.pinned += kRounding * std::fabs(cell.value);
    }
    info.pinned = terms.pinned;
    // Whether it is taken as holding to kConflict of its terms (through its artificial variable, or
    // as redundant), else it holds as it enters, solved for its subject.
    const bool tolerated = !subject;
    if (!subject && allDummies) {
        if (std::fabs(row.constant) > tableau_.holding(terms, start)) return false;
        // Kept as its marker's row, so that it holds once what made it redundant goes.
        if (row.pivotable(row.coefficientOf(info.marker))) subject = info.marker;
    }
    if (!subject) {
        if (!tableau_.enterArtificially(row, info.marker, newSymbol(kSlack), terms)) {
            for (Symbol symbol : {info.marker, info.other})
                if (symbol) tableau_.dropColumn(symbol);
            tableau_.objective().prune();
            return false;
        }
    } else {
        tableau_.enter(std::move(row), subject);
    }
    if (info.other) tableau_.objective().hold(info.level);
    tableau_.optimize();
    // A required row taken as holding to kConflict of its terms may yet conflict: its leftover
    // moved out of the values (as `refine` moves one) may leave another required constraint off
    // beyond kSound of its terms, more than rounding (values near 1e6 beside a row of 0.005). Then
    // it goes out again.
    double left = 0;  // what followed() leaves of its residual
    if (info.strength >= kRequired && !followed(info, start, &left) && uninstall(info)) return false;
    // A row taken as holding to kConflict of its terms left the rest out: within kConflict it holds
    // at any values (a constraint's terms are at least 1); beyond it, not once the terms shrink.
    if (tolerated) left = leftover(info, nullptr);
    info.leftover = left > std::max(kConflict, info.pinned);
    return true;
}

// What a constraint taken as holding left out: its residual, and what its marker keeps (a
// redundant equality kept as its dummy's row keeps there what its constant was off; an
// inequality's slack below 0, what it is off).
double SimplexSolver::leftover(const Info& info, double* size) const {
    const double marker = tableau_.value(info.marker);
    return std::fabs(residual(info, size)) +
           (kindOf(info.marker) == kDummy ? std::fabs(marker) : std::max(0.0, -marker));
}

// A required row judged in conflict is judged again once the values are refined: rounding of large
// values carried through the tableau's cells (1e-9 in a value of 0 beside values of 1e6) may be all
// that kept it from holding.
bool SimplexSolver::admit(Info& info) {
    if (install(info)) return true;
    if (info.strength < kRequired) return false;
    refine();
    return install(info);
}

// Whether the constraint's residual (beyond kRounding of the larger of its terms at the values now
// and at those it came in at, `start`: the steps between them leave rounding of that) moved out of
// the values leaves every constraint whose row that made infeasible within kSound of its terms (the
// rounding of the way the values came, as `sound` takes it); the move is taken back where it left a
// row infeasible. `left` gets the residual it leaves (0 once moved out).
bool SimplexSolver::followed(const Info& info, double start, double* left) {
    double size = 0;
    const double off = residual(info, &size);
    const double delta = off / info.markerSign;
    *left = std::fabs(off);
    if (std::fabs(off) <= kRounding * std::max(size, start)) return true;
    if (tableau_.shift(info.marker, delta)) {
        *left = 0;
        return true;
    }
    bool within = true;
    for (Symbol symbol : tableau_.stuck()) {
        const Info* owner = symbol == info.marker || symbol == info.other ? &info : nullptr;
        for (auto it = constraints_.begin(); !owner && it != constraints_.end(); ++it)
            if (it->second.marker == symbol || it->second.other == symbol) owner = &it->second;
        within = within && owner && holds(*owner);
    }
    tableau_.shift(info.marker, -delta);
    return within;
}

void SimplexSolver::removeMarkerEffects(Symbol marker, const Info& info) {
    if (!marker || kindOf(marker) != kError) return;
    if (const Row* row = tableau_.row(marker))
        tableau_.objective().add(info.level, *row, -info.weight);
    else
        tableau_.objective().add(info.level, marker, -info.weight);
}

// False when the marker stands only in cells too small to pivot on: the tableau must be made again
// without the constraint (it would stay in force).
bool SimplexSolver::uninstall(Info& info) {
    removeMarkerEffects(info.marker, info);
    removeMarkerEffects(info.other, info);
    if (!tableau_.removeFromBasis(info.marker)) return false;
    // The other error now stands in no equation: what rounding left of it goes too.
    if (info.other) {
        tableau_.dropColumn(info.other);
        tableau_.objective().release(info.level);
    }
    tableau_.optimize();
    return true;
}

SimplexSolver::Constraint SimplexSolver::add(const std::vector<Term>& terms, double constant, ui::Relation relation,
                                             double strength) {
    if (!std::isfinite(constant) || !std::isfinite(strength) || !(strength > 0)) return 0;
    for (const Term& term : terms)
        if (!std::isfinite(term.coefficient) || !variables_.count(term.variable)) return 0;
    if (const double largest = largestCoefficient(terms);
        !std::isfinite(kRequired * largest) || (largest > 0 && !std::isfinite(constant / largest)))
        return 0;
    Info info{terms, constant, relation, std::min(strength, kRequired)};
    if (!admit(info)) {
        info.strength = kDemotedStrength;
        info.demoted = true;
        if (!install(info)) return 0;  // a non-required row always holds (its errors take the rest)
    }
    const Constraint id = ++tick_;
    for (const Term& term : info.terms) variables_[term.variable].insert(id);
    track(id, constraints_.emplace(id, std::move(info)).first->second);
    settle();
    return id;
}

void SimplexSolver::remove(Constraint constraint) {
    auto it = constraints_.find(constraint);
    if (it == constraints_.end()) return;
    const bool out = uninstall(it->second);
    for (const Term& term : it->second.terms)
        if (auto named = variables_.find(term.variable); named != variables_.end()) named->second.erase(constraint);
    constraints_.erase(it);
    if (!leftovers_.empty()) leftovers_.erase(constraint);
    settle(!out);
}

bool SimplexSolver::demoted(Constraint constraint) const {
    auto it = constraints_.find(constraint);
    return it != constraints_.end() && it->second.demoted;
}

bool SimplexSolver::setConstant(Constraint constraint, double constant) {
    auto it = constraints_.find(constraint);
    if (it == constraints_.end() || !std::isfinite(constant)) return false;
    Info& info = it->second;
    if (info.strength >= kRequired || info.demoted) {
        // A required one may stop (or start) conflicting: it goes out and comes in again (a
        // demoted one even with the same constant: what it conflicted with may have gone).
        if (constant == info.constant && !info.demoted) return true;
        const bool out = uninstall(info);
        info.constant = constant;
        info.strength = kRequired;
        info.demoted = false;
        if (!out) {
            settle(true);  // made again with the new constant
            return true;
        }
        if (!admit(info)) {
            info.strength = kDemotedStrength;
            info.demoted = true;
            install(info);
        }
        track(constraint, info);
        settle();
        return true;
    }
    if (constant == info.constant) return true;
    // The row as made reads "constant + … + m·marker + … = 0": a new constant c + d is the old
    // row with marker = marker' + d / m, substituted wherever the marker stands.
    const double delta = (constant - info.constant) * info.scale / info.markerSign;
    info.constant = constant;
    tableau_.shift(info.marker, delta);
    settle();
    return true;
}

bool SimplexSolver::addEdit(Variable variable, double strength, double value) {
    if (edits_.count(variable)) return false;
    const Constraint edit = add({{variable, 1}}, -value, ui::Relation::equal, std::min(strength, kDemotedStrength));
    if (!edit) return false;
    edits_.emplace(variable, edit);
    return true;
}

void SimplexSolver::removeEdit(Variable variable) {
    auto it = edits_.find(variable);
    if (it == edits_.end()) return;
    const Constraint edit = it->second;
    edits_.erase(it);
    remove(edit);
}

bool SimplexSolver::suggest(Variable variable, double value) {
    auto it = edits_.find(variable);
    return it != edits_.end() && setConstant(it->second, -value);
}

void SimplexSolver::removeVariable(Variable variable) {
    auto named = variables_.find(variable);
    if (named == variables_.end()) return;
    removeEdit(variable);
    const std::vector<Constraint> naming(named->second.begin(), named->second.end());
    for (Constraint constraint : naming) remove(constraint);
    tableau_.dropColumn(variable);
    variables_.erase(variable);
}

// The constraint's row as made, read with the tableau's values (its variables', its marker's and
// error's): 0 when it holds. `size` gets the size of its terms in the row's units.
double SimplexSolver::residual(const Info& info, double* size) const {
    double sum = info.constant, terms = std::fabs(info.constant);
    for (const Term& term : info.terms) {
        const double product = term.coefficient * tableau_.value(term.variable);
        sum += product;
        terms += std::fabs(product);
    }
    const double marker = tableau_.value(info.marker), other = info.other ? tableau_.value(info.other) : 0.0;
    if (size) *size = 1 + terms * info.scale + std::fabs(marker) + std::fabs(other);
    return sum * info.scale + info.markerSign * (marker - other);
}

// The constraint's row as made holds and its dummy is 0, each to kSound of the row's terms, and its
// slack or error is not negative, to that or to what the tableau takes as feasible (kFeasible), the
// larger: a row the tableau keeps as it is is no fault of it.
bool SimplexSolver::holds(const Info& info) const {
    double size = 0;
    const double off = residual(info, &size);
    const double tolerance = kSound * size, below = std::max(tolerance, kFeasible);
    const double marker = tableau_.value(info.marker), other = info.other ? tableau_.value(info.other) : 0.0;
    if (std::fabs(off) > tolerance) return false;
    if (kindOf(info.marker) == kDummy ? std::fabs(marker) > tolerance : marker < -below) return false;
    return other >= -below;
}

// Every constraint holds: what rounding may have made of the tableau, measured on the constraints
// as given.
bool SimplexSolver::sound() const {
    return std::all_of(constraints_.begin(), constraints_.end(),
                       [this](const auto& entry) { return holds(entry.second); });
}

bool SimplexSolver::off(Constraint constraint) const {
    auto it = constraints_.find(constraint);
    return it != constraints_.end() && !holds(it->second);
}

// Each level of the objective agrees with the constraints as given: the price its cells put on
// each constraint (read from the constraint's marker or error that is not basic, per unit of the
// row as made) makes every variable's reduced cost what the level's row holds (0 for a basic
// one), to kPriced of the level's size (the largest of its cells and costs: what a price and a
// reduced cost are differences of, and so what their rounding is next to). Rounding multiplied in
// the objective's cells would show here, not in the values.
//
// What does not change from level to level is looked up once: whether each constraint's marker
// and error are basic, each term's variable as a place among the variables named (its sums
// added up in the same order as the constraints are walked), and whether that variable is basic.
bool SimplexSolver::priced() const {
    const SolverObjective& objective = tableau_.objective();
    if (objective.levels() == 0) return true;
    struct Named {
        const Info* info;
        bool markerBasic, otherBasic;
    };
    std::vector<Named> named;
    named.reserve(constraints_.size());
    std::unordered_map<Variable, uint32_t> placeOf;
    std::vector<Variable> variables;
    std::vector<uint32_t> places;  // each term's variable's, constraint by constraint
    for (const auto& entry : constraints_) {
        const Info& info = entry.second;
        named.push_back({&info, tableau_.basic(info.marker), info.other && tableau_.basic(info.other)});
        for (const Term& term : info.terms) {
            const auto [it, added] = placeOf.try_emplace(term.variable, uint32_t(variables.size()));
            if (added) variables.push_back(term.variable);
            places.push_back(it->second);
        }
    }
    std::vector<char> basic(variables.size());
    for (size_t v = 0; v < variables.size(); ++v) basic[v] = tableau_.basic(variables[v]);
    std::vector<std::pair<double, double>> sums(variables.size());  // Σ price × coefficient, Σ |…|
    std::vector<char> summed(variables.size());
    for (size_t level = 0; level < objective.levels(); ++level) {
        const Row& row = objective.row(level);
        auto coefficientOf = [&row](Symbol symbol) {
            const Row::Cell* cell = row.cells.lookup(symbol);
            return cell ? cell->value : 0.0;
        };
        const double strength = objective.strength(level);
        double size = row.size;
        for (const Named& n : named)
            if (n.info->other && n.info->level == strength) size = std::max(size, n.info->weight);
        const double floor = kPriced * size;
        std::fill(sums.begin(), sums.end(), std::pair<double, double>{0.0, 0.0});
        std::fill(summed.begin(), summed.end(), 0);
        const uint32_t* place = places.data();
        for (const Named& n : named) {
            const Info& info = *n.info;
            const double cost = info.other && info.level == strength ? info.weight : 0.0;
            const double markerCost = kindOf(info.marker) == kError ? cost : 0.0;
            const double sign = info.markerSign;
            double price = 0;
            if (!n.markerBasic) {
                price = sign * (markerCost - coefficientOf(info.marker));
                if (info.other && !n.otherBasic) {
                    const double fromOther = sign * (coefficientOf(info.other) - cost);
                    if (std::fabs(price - fromOther) > floor) return false;
                }
            } else if (info.other) {
                if (n.otherBasic) return false;
                price = sign * (coefficientOf(info.other) - cost);
            }
            if (price == 0) {
                place += info.terms.size();
                continue;
            }
            for (const Term& term : info.terms) {
                const double product = price * term.coefficient * info.scale;
                const uint32_t v = *place++;
                sums[v].first += product;
                sums[v].second += std::fabs(product);
                summed[v] = 1;
            }
        }
        for (size_t v = 0; v < variables.size(); ++v) {
            if (!summed[v]) continue;
            const double reduced = basic[v] ? 0.0 : coefficientOf(variables[v]);
            if (std::fabs(sums[v].first + reduced) > kPriced * (sums[v].second + std::fabs(reduced)) + floor)
                return false;
        }
    }
    return true;
}

void SimplexSolver::track(Constraint constraint, const Info& info) {
    if (info.leftover)
        leftovers_.insert(constraint);
    else if (!leftovers_.empty())
        leftovers_.erase(constraint);
}

// A constraint taken as holding to kConflict of large terms (x = y + 0.001 beside x = y, both near
// 1e6) does not once they shrink (x moved to 0): each such one whose leftover is beyond kConflict
// of its terms now goes out and comes in again at the values now, as if it came now: a required
// one is demoted where it conflicts, a non-required one's errors take what it is off. False when
// its marker could not be taken out: the tableau must be made again.
bool SimplexSolver::rejudge() {
    if (leftovers_.empty()) return true;
    const std::vector<Constraint> kept(leftovers_.begin(), leftovers_.end());
    for (Constraint id : kept) {
        Info& info = constraints_.at(id);
        double size = 0;
        if (leftover(info, &size) <= std::max(kConflict * size, info.pinned)) continue;
        if (!uninstall(info)) return false;
        if (!admit(info)) {
            info.strength = kDemotedStrength;
            info.demoted = true;
            install(info);
        }
        track(id, info);
    }
    return true;
}

// The tableau made again from the constraints, each as it stands (a demoted one demoted), when an
// operation cut an optimization short, could not take a marker out, or left the tableau unsound:
// rounding multiplied by small pivots is gone. Heaviest first (required, demoted, then each
// strength), in the order they came within each: the required rows fix the variables before any
// error enters. What a remake does not mend is counted (exhausted, unsound).
void SimplexSolver::settle(bool remake) {
    if (!remake && !rejudge()) remake = true;
    bool cut = tableau_.cutShort();
    if (!remake && !cut) {
        if (!tableau_.suspect()) return;
        // What a small pivot or large cells multiplied into the values is taken out first: a
        // constraint added next is judged at values as exact as the constraints give them.
        refine();
        tableau_.suspect();
        cut = tableau_.cutShort();
        if (!cut && sound() && priced()) return;
    }
    ++rebuilt_;
    std::vector<std::pair<double, Constraint>> order;  // the level negated: heaviest first
    order.reserve(constraints_.size());
    for (const auto& [id, info] : constraints_) order.emplace_back(-info.level, id);
    std::sort(order.begin(), order.end());
    tableau_.clear();
    leftovers_.clear();
    for (const auto& [level, id] : order) {
        Info& info = constraints_.at(id);
        if (!admit(info) && !info.demoted) {
            info.strength = kDemotedStrength;
            info.demoted = true;
            install(info);
        }
        track(id, info);
    }
    // The values moved as the constraints came: one kept to kConflict of the terms it met may be off
    // at those it ends with.
    rejudge();
    // The rebuilt tableau may still hold rounding of large values in small ones (values of 1e6
    // through cells of 4e4): refine them. A step takes off two orders or more (1e-6 of a wish's
    // terms after two steps in a row of views each a third of the last, 2e-9 after the third).
    for (int pass = 0; pass < kRefinements && !sound(); ++pass) refine();
    tableau_.suspect();
    if (tableau_.cutShort()) ++exhausted_;
    // Prices still off: every constraint may hold while the answer is above the least.
    if (!sound() || !priced()) ++unsound_;
}

// One step of iterative refinement: each constraint's residual as given (what rounding through large
// cells left in the values) is taken back as a move of its constant, through the tableau's own
// columns, the way `setConstant` moves one; a residual within kRounding of its terms is the
// rounding of the sum itself. Run after suspect pivots and after a rebuild that left the tableau unsound.
void SimplexSolver::refine() {
    std::vector<std::pair<Symbol, double>> shifts;
    for (const auto& [id, info] : constraints_) {
        double size = 0;
        if (const double off = residual(info, &size); std::fabs(off) > kRounding * size)
            shifts.emplace_back(info.marker, off / info.markerSign);
    }
    for (const auto& [marker, delta] : shifts) tableau_.shift(marker, delta);
}

}  // namespace plat::layout
