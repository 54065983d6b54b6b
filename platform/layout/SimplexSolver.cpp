#include "platform/layout/SimplexSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::layout {

namespace {

constexpr int kExternal = kExternalSymbol, kSlack = kSlackSymbol, kError = kErrorSymbol, kDummy = kDummySymbol;

// Constants this close to 0 are 0 (feasibility, an artificial variable's value).
constexpr double kFeasibleEpsilon = 1e-7;
// A new row is solved for a variable whose coefficient is at least this share of the largest one's.
constexpr double kSubjectShare = 0.1;
// How far below 0 a primal step may leave a restricted row, to pivot on a larger cell (rows are
// feasible within kFeasibleEpsilon).
constexpr double kHarrisSlack = 1e-9;
// How far below 0 a step may leave a row whose pivot was too small to take.
constexpr double kPassedSlack = 1e-8;
// A pivot this small next to its row's size, or a row whose size is this large, multiplies the
// rounding of what it touches: the constraints are checked once the operation is done.
constexpr double kSuspectPivot = 1e-3;
constexpr double kSuspectSize = 1e3;
// How far a constraint may be off, next to its terms (the constraint divided by its largest
// coefficient), before the tableau is made again: below what the contract allows.
constexpr double kSoundRelative = 1e-8;
// The same for the objective's prices, next to the terms of a variable's reduced cost.
constexpr double kPricedRelative = 1e-8;

}  // namespace

SimplexSolver::Symbol SimplexSolver::newSymbol(int kind) { return (++tick_ << 2) | Symbol(kind); }

SimplexSolver::Variable SimplexSolver::newVariable() {
    const Variable variable = newSymbol(kExternal);
    variables_.emplace(variable, std::unordered_set<Constraint>{});
    return variable;
}

double SimplexSolver::value(Variable variable) const {
    auto it = rows_.find(variable);
    return it == rows_.end() ? 0.0 : it->second.constant;
}

double SimplexSolver::largestCoefficient(const std::vector<Term>& terms) {
    double largest = 0;
    for (const Term& term : terms) largest = std::max(largest, std::fabs(term.coefficient));
    return largest;
}

// The row is the constraint scaled so that its largest coefficient is 1. Its errors stand in the
// objective's level of its strength, weighed by that coefficient (the row's error times it is the
// constraint's: the same objective); a demoted one's in the demoted level, weighed 1 per unit of
// the row's error.
SimplexSolver::Row SimplexSolver::makeRow(Info& info) {
    const double largest = largestCoefficient(info.terms);
    info.scale = largest > 0 ? 1.0 / largest : 1.0;
    info.level = info.strength;
    info.weight = info.demoted ? 1.0 : 1.0 / info.scale;
    Row row;
    row.constant = info.constant * info.scale;
    for (const Term& term : info.terms) {
        const double coefficient = term.coefficient * info.scale;
        if (auto basic = rows_.find(term.variable); basic != rows_.end())
            row.add(basic->second, coefficient);
        else
            row.add(term.variable, coefficient);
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
            objective_.add(info.level, info.marker, info.weight);
            objective_.add(info.level, info.other, info.weight);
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
            objective_.add(info.level, info.other, info.weight);
        }
    }
    if (row.constant < 0) row.scale(-1.0);
    return row;
}

// A variable first: the lowest whose coefficient is at least a tenth of the largest variable's (a
// pivot on 0.005 beside 200 would make coefficients of 4e4 and leave rounding of that size in the
// values when they cancel again).
SimplexSolver::Symbol SimplexSolver::chooseSubject(const Row& row, const Info& info) const {
    double largest = 0;
    for (const auto& [symbol, cell] : row.cells)
        if (kindOf(symbol) == kExternal) largest = std::max(largest, std::fabs(cell.value));
    Symbol subject = 0;
    for (const auto& [symbol, cell] : row.cells)
        if (kindOf(symbol) == kExternal && std::fabs(cell.value) >= kSubjectShare * largest &&
            (subject == 0 || symbol < subject))
            subject = symbol;
    if (subject) return subject;
    for (Symbol candidate : {info.marker, info.other})
        if (candidate && restricted(candidate) && row.coefficientOf(candidate) < 0) return candidate;
    return 0;
}

bool SimplexSolver::install(Info& info) {
    Row row = makeRow(info);
    Symbol subject = chooseSubject(row, info);
    const bool allDummies =
        std::all_of(row.cells.begin(), row.cells.end(), [](const auto& cell) { return kindOf(cell.first) == kDummy; });
    if (!subject && allDummies) {
        // Nothing left to solve for: redundant when it holds already, else a conflict.
        if (std::fabs(row.constant) >= kFeasibleEpsilon) return false;
        subject = info.marker;
    }
    if (!subject) {
        if (!addWithArtificial(row, info.marker)) {
            for (Symbol symbol : {info.marker, info.other})
                if (symbol) dropColumn(symbol);
            objective_.prune();
            return false;
        }
    } else {
        watch(row, row.coefficientOf(subject));
        row.solveFor(subject);
        substitute(subject, row);
        rows_[subject] = std::move(row);
    }
    if (info.other) objective_.hold(info.level);
    optimize(objective_);
    return true;
}

void SimplexSolver::dropColumn(Symbol symbol) {
    rows_.erase(symbol);
    for (auto& [basic, r] : rows_) r.cells.erase(symbol);
    objective_.erase(symbol);
}

// Adds `row` (no variable in it) through an artificial variable made 0 by optimizing. When that
// variable stays basic at 0, its row enters on its largest restricted cell that is not rounding;
// else it is a required equality redundant with others (its dummies and rounding): it is kept as
// the row of a dummy in it (`marker`, the constraint's own, when there), so that it holds once
// the others go.
bool SimplexSolver::addWithArtificial(const Row& row, Symbol marker) {
    const Symbol art = newSymbol(kSlack);
    rows_[art] = row;
    SolverObjective artificial;
    artificial.add(1.0, row, 1.0);
    // A row that holds already needs no optimization: what its cells hold beyond the constraint's
    // own marker may be rounding left by the eliminations (a constraint implied by others), and the
    // artificial objective would pivot on it.
    if (std::fabs(row.constant) >= kFeasibleEpsilon) {
        artificial_ = &artificial;
        artificialRow_ = art;
        optimize(artificial);
        artificial_ = nullptr;
        artificialRow_ = 0;
    }
    const bool satisfied = std::fabs(artificial.value()) < kFeasibleEpsilon;
    if (!satisfied) {
        // Takes the attempt out again: the tableau holds what it held before.
        removeSymbolFromBasis(art);
        dropColumn(art);
        return false;
    }
    if (auto it = rows_.find(art); it != rows_.end()) {
        Row left = std::move(it->second);
        rows_.erase(it);
        const double scale = left.largest();
        Symbol entering = 0, dummy = 0;
        double largest = 0;
        for (const auto& [symbol, cell] : left.cells) {
            const double magnitude = std::fabs(cell.value);
            if (restricted(symbol) && Row::pivotable(cell.value, scale) &&
                (magnitude > largest || (magnitude == largest && symbol < entering))) {
                entering = symbol;
                largest = magnitude;
            } else if (kindOf(symbol) == kDummy &&
                       (!dummy || symbol == marker || (dummy != marker && symbol < dummy))) {
                dummy = symbol;
            }
        }
        // A row of rounding alone holds: nothing to add.
        if (!entering) entering = dummy;
        if (entering) {
            watch(left, left.coefficientOf(entering));
            left.solveFor(art, entering);
            substitute(entering, left);
            rows_[entering] = std::move(left);
        }
    }
    dropColumn(art);
    return true;
}

void SimplexSolver::substitute(Symbol symbol, const Row& row) {
    for (auto& [basic, r] : rows_) {
        if (!r.substitute(symbol, row)) continue;
        if (restricted(basic) && r.constant < -kFeasibleEpsilon) infeasible_.push_back(basic);
        // Large cells multiply the rounding of what is substituted into their row.
        if (r.size > kSuspectSize) suspect_ = true;
    }
    objective_.substitute(symbol, row);
    if (artificial_) artificial_->substitute(symbol, row);
}

void SimplexSolver::pivotIn(Symbol leaving, Symbol entering) {
    auto it = rows_.find(leaving);
    watch(it->second, it->second.coefficientOf(entering));
    Row row = std::move(it->second);
    rows_.erase(it);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    rows_[entering] = std::move(row);
}

void SimplexSolver::watch(const Row& row, double pivot) {
    if (std::fabs(pivot) < kSuspectPivot * row.size || row.size > kSuspectSize) suspect_ = true;
}

// Primal simplex on `objective`: the lowest candidate enters (Bland), leavingFor chooses the row it
// replaces; the budget bounds what degenerate steps and rounding may still make of it.
// The ratio test of a primal pivot, in two passes: the longest step that leaves no row below
// -kHarrisSlack, then among the rows that bound the step within it the largest pivot (the lowest
// symbol among equal ones). A row at 0 with a coefficient of 1e-11 and one at 0 with a coefficient
// of 1 bound the step alike; a pivot on the first would multiply the tableau by 1e11.
SimplexSolver::Symbol SimplexSolver::leavingFor(Symbol entering) const {
    candidates_.clear();
    for (const auto& [basic, row] : rows_) {
        if (kindOf(basic) == kExternal) continue;
        const double coefficient = row.coefficientOf(entering);
        if (coefficient >= 0) continue;
        candidates_.push_back({basic, &row, -coefficient, std::max(0.0, row.constant)});
    }
    // A pivot too small next to its row's cells is passed over while the step the others allow
    // leaves its row feasible within kFeasibleEpsilon / 10; else it is the pivot (its row's
    // largest cell is looked at only for the row chosen).
    size_t passed = 0;  // candidates_[0, passed) were passed over
    for (;;) {
        double longest = std::numeric_limits<double>::infinity();
        for (size_t i = passed; i < candidates_.size(); ++i)
            longest = std::min(longest, (candidates_[i].constant + kHarrisSlack) / candidates_[i].magnitude);
        size_t chosen = candidates_.size();
        for (size_t i = passed; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (c.constant / c.magnitude > longest) continue;
            if (chosen == candidates_.size() || c.magnitude > candidates_[chosen].magnitude ||
                (c.magnitude == candidates_[chosen].magnitude && c.basic < candidates_[chosen].basic))
                chosen = i;
        }
        // The step that pivot takes must not break a row passed over; else the nearest of those.
        const double step = chosen < candidates_.size() ? candidates_[chosen].constant / candidates_[chosen].magnitude
                                                        : std::numeric_limits<double>::infinity();
        const Candidate* broken = nullptr;
        for (size_t i = 0; i < passed; ++i) {
            const Candidate& c = candidates_[i];
            if (c.magnitude * step - c.constant > kPassedSlack &&
                (!broken || c.constant / c.magnitude < broken->constant / broken->magnitude))
                broken = &c;
        }
        if (broken) return broken->basic;
        if (chosen == candidates_.size()) return 0;
        const Candidate& c = candidates_[chosen];
        if (c.row->pivotable(c.magnitude)) return c.basic;
        std::swap(candidates_[chosen], candidates_[passed++]);
    }
}

bool SimplexSolver::optimize(SolverObjective& objective) {
    if (!objective.changed()) return true;
    const size_t budget = 10000 + 50 * rows_.size();
    std::vector<Symbol> unbounded;
    for (size_t pivots = 0;;) {
        const Symbol entering = objective.entering(unbounded);
        if (&objective == artificial_) {
            // The artificial objective is its row: done once the row holds, and no pivot on a cell
            // too small to pivot on in it (what an implied constraint's row holds beyond rounding).
            auto art = rows_.find(artificialRow_);
            if (std::fabs(objective.value()) < kFeasibleEpsilon) return true;
            if (entering && art != rows_.end() && !art->second.pivotable(art->second.coefficientOf(entering))) {
                unbounded.push_back(entering);
                continue;
            }
        }
        if (!entering) {
            // Optimal; with a candidate passed over as unbounded, looked at again next time.
            if (unbounded.empty()) objective.settle();
            return true;
        }
        if (pivots++ >= budget) {
            ++exhausted_;
            return false;
        }
        const Symbol leaving = leavingFor(entering);
        if (!leaving) {
            // Nothing bounds it: its reduced cost is rounding, 0 (anything larger is a fault). It
            // stays in the objective (it may be a real error's, which a later pivot bounds).
            if (!objective.remnant(objective.reducedCost(entering))) {
                ++exhausted_;
                return false;
            }
            unbounded.push_back(entering);
            continue;
        }
        pivotIn(leaving, entering);
    }
}

void SimplexSolver::dualOptimize() {
    const size_t budget = 10000 + 50 * rows_.size();
    size_t pivots = 0;
    while (!infeasible_.empty()) {
        const Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        auto it = rows_.find(leaving);
        if (it == rows_.end() || it->second.constant >= -kFeasibleEpsilon) continue;
        if (++pivots > budget) {
            ++exhausted_;
            infeasible_.clear();
            return;
        }
        const Row& row = it->second;
        const double largest = row.largest();
        Symbol entering = 0;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [symbol, cell] : row.cells) {
            if (cell.value <= 0 || kindOf(symbol) == kDummy || !Row::pivotable(cell.value, largest)) continue;
            const double ratio = std::max(0.0, objective_.reducedCost(symbol)) / cell.value;
            if (ratio < best || (ratio == best && symbol < entering)) {
                best = ratio;
                entering = symbol;
            }
        }
        if (!entering) continue;  // only a required conflict leaves a row like this; none is changed here
        pivotIn(leaving, entering);
    }
}

// Makes `marker` basic (keeping the tableau feasible) and drops its row; false when it appears nowhere
// as more than rounding. A basic dummy naming it comes first: that row is a required equality made
// redundant by the one going (it reads "dummy = … + marker", constant 0), and pivoting on it leaves
// its dummy non-basic, 0, so the remaining copy holds exactly; any other row would leave the dummy
// free to move. Then a restricted row (the smallest ratio keeps the tableau feasible), then a
// variable's.
bool SimplexSolver::removeSymbolFromBasis(Symbol marker) {
    if (rows_.erase(marker)) return true;
    Symbol dummy = 0, first = 0, second = 0, third = 0;
    double firstRatio = std::numeric_limits<double>::infinity(), secondRatio = firstRatio;
    for (const auto& [basic, row] : rows_) {
        const double coefficient = row.coefficientOf(marker);
        if (coefficient == 0 || !row.pivotable(coefficient)) continue;
        if (kindOf(basic) == kDummy) {
            if (!dummy || basic < dummy) dummy = basic;
        } else if (kindOf(basic) == kExternal) {
            if (!third || basic < third) third = basic;
        } else if (coefficient < 0) {
            const double ratio = -row.constant / coefficient;
            if (ratio < firstRatio || (ratio == firstRatio && basic < first)) {
                firstRatio = ratio;
                first = basic;
            }
        } else {
            const double ratio = row.constant / coefficient;
            if (ratio < secondRatio || (ratio == secondRatio && basic < second)) {
                secondRatio = ratio;
                second = basic;
            }
        }
    }
    const Symbol leaving = dummy ? dummy : first ? first : second ? second : third;
    if (!leaving) {
        dropColumn(marker);
        return false;
    }
    auto it = rows_.find(leaving);
    watch(it->second, it->second.coefficientOf(marker));
    Row row = std::move(it->second);
    rows_.erase(it);
    row.solveFor(leaving, marker);
    substitute(marker, row);
    return true;
}

void SimplexSolver::removeMarkerEffects(Symbol marker, const Info& info) {
    if (!marker || kindOf(marker) != kError) return;
    if (auto it = rows_.find(marker); it != rows_.end())
        objective_.add(info.level, it->second, -info.weight);
    else
        objective_.add(info.level, marker, -info.weight);
}

void SimplexSolver::uninstall(Info& info) {
    removeMarkerEffects(info.marker, info);
    removeMarkerEffects(info.other, info);
    removeSymbolFromBasis(info.marker);
    // The other error now stands in no equation: what rounding left of it goes too.
    if (info.other) {
        dropColumn(info.other);
        objective_.release(info.level);
    }
    optimize(objective_);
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
    if (!install(info)) {
        info.strength = kDemotedStrength;
        info.demoted = true;
        if (!install(info)) return 0;  // a non-required row always has a subject
    }
    const Constraint id = ++tick_;
    for (const Term& term : info.terms) variables_[term.variable].insert(id);
    constraints_.emplace(id, std::move(info));
    settle();
    return id;
}

void SimplexSolver::remove(Constraint constraint) {
    auto it = constraints_.find(constraint);
    if (it == constraints_.end()) return;
    uninstall(it->second);
    for (const Term& term : it->second.terms)
        if (auto named = variables_.find(term.variable); named != variables_.end()) named->second.erase(constraint);
    constraints_.erase(it);
    settle();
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
        uninstall(info);
        info.constant = constant;
        info.strength = kRequired;
        info.demoted = false;
        if (!install(info)) {
            info.strength = kDemotedStrength;
            info.demoted = true;
            install(info);
        }
        settle();
        return true;
    }
    if (constant == info.constant) return true;
    // The row as made reads "constant + … + m·marker + … = 0": a new constant c + d is the old
    // row with marker = marker' + d / m, substituted wherever the marker stands.
    const double delta = (constant - info.constant) * info.scale / info.markerSign;
    info.constant = constant;
    infeasible_.clear();
    if (auto basic = rows_.find(info.marker); basic != rows_.end()) {
        basic->second.constant -= delta;
        if (basic->second.constant < -kFeasibleEpsilon) infeasible_.push_back(info.marker);
    } else {
        for (auto& [symbol, row] : rows_) {
            const double coefficient = row.coefficientOf(info.marker);
            if (coefficient == 0) continue;
            row.constant += coefficient * delta;
            if (restricted(symbol) && row.constant < -kFeasibleEpsilon) infeasible_.push_back(symbol);
        }
    }
    dualOptimize();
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
    dropColumn(variable);
    variables_.erase(variable);
}

double SimplexSolver::valueOf(Symbol symbol) const {
    auto it = rows_.find(symbol);
    return it == rows_.end() ? 0.0 : it->second.constant;
}

// Every constraint's row as made holds with the tableau's values (its variables', its marker's and
// error's), its slacks and errors are not negative and its dummy is 0, each to kSoundRelative of
// the row's terms: what rounding may have made of the tableau, measured on the constraints as given.
bool SimplexSolver::sound() const {
    for (const auto& [id, info] : constraints_) {
        double sum = info.constant, size = std::fabs(info.constant);
        for (const Term& term : info.terms) {
            const double product = term.coefficient * valueOf(term.variable);
            sum += product;
            size += std::fabs(product);
        }
        const double marker = valueOf(info.marker), other = info.other ? valueOf(info.other) : 0.0;
        const double tolerance = kSoundRelative * (1 + size * info.scale + std::fabs(marker) + std::fabs(other));
        if (std::fabs(sum * info.scale + info.markerSign * (marker - other)) > tolerance) return false;
        if (kindOf(info.marker) == kDummy ? std::fabs(marker) > tolerance : marker < -tolerance) return false;
        if (other < -tolerance) return false;
    }
    return true;
}

// Each level of the objective agrees with the constraints as given: the price its cells put on
// each constraint (read from the constraint's marker or error that is not basic, per unit of the
// row as made) makes every variable's reduced cost what the level's row holds (0 for a basic
// one). Rounding multiplied in the objective's cells would show here, not in the values.
bool SimplexSolver::priced() const {
    std::unordered_map<Variable, std::pair<double, double>> sums;  // Σ price × coefficient, Σ |…|
    for (size_t level = 0; level < objective_.levels(); ++level) {
        const Row& row = objective_.row(level);
        const double strength = objective_.strength(level);
        // Prices are differences of costs and cells of about this size: rounding of it is noise.
        double noise = row.size;
        sums.clear();
        for (const auto& [id, info] : constraints_) {
            const double cost = info.other && info.level == strength ? info.weight : 0.0;
            noise = std::max(noise, cost);
            const double markerCost = kindOf(info.marker) == kError ? cost : 0.0;
            const double sign = info.markerSign;
            const bool markerBasic = rows_.count(info.marker) > 0;
            const bool otherBasic = info.other && rows_.count(info.other) > 0;
            double price = 0;
            if (!markerBasic) {
                price = sign * (markerCost - row.coefficientOf(info.marker));
                if (info.other && !otherBasic) {
                    const double fromOther = sign * (row.coefficientOf(info.other) - cost);
                    if (std::fabs(price - fromOther) >
                        kPricedRelative * (std::fabs(price) + std::fabs(fromOther) + cost)) {
                        return false;
                    }
                }
            } else if (info.other) {
                if (otherBasic) return false;
                price = sign * (row.coefficientOf(info.other) - cost);
            }
            if (price == 0) continue;
            noise = std::max(noise, std::fabs(price));
            for (const Term& term : info.terms) {
                const double product = price * term.coefficient * info.scale;
                auto& sum = sums[term.variable];
                sum.first += product;
                sum.second += std::fabs(product);
            }
        }
        for (const auto& [variable, sum] : sums) {
            const double reduced = rows_.count(variable) ? 0.0 : row.coefficientOf(variable);
            if (std::fabs(sum.first + reduced) > kPricedRelative * (sum.second + std::fabs(reduced)) + 1e-12 * noise) {
                return false;
            }
        }
    }
    return true;
}

// The tableau made again from the constraints in the order they came, each as it stands (a demoted
// one demoted), when an operation left it unsound: rounding multiplied by small pivots is gone.
void SimplexSolver::settle() {
    if (!suspect_) return;
    suspect_ = false;
    if (sound() && priced()) return;
    ++rebuilt_;
    std::vector<Constraint> order;
    order.reserve(constraints_.size());
    for (const auto& entry : constraints_) order.push_back(entry.first);
    std::sort(order.begin(), order.end());
    rows_.clear();
    objective_ = SolverObjective{};
    infeasible_.clear();
    for (Constraint id : order) {
        Info& info = constraints_.at(id);
        if (install(info) || info.demoted) continue;
        info.strength = kDemotedStrength;
        info.demoted = true;
        install(info);
    }
    suspect_ = false;
}

}  // namespace plat::layout
