#include "platform/layout/SimplexSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::layout {

namespace {

// Symbol kinds: a variable (unrestricted), a slack or an error (restricted to ≥ 0), a dummy
// (stays 0: marks a required equality).
enum Kind : int { kExternal = 0, kSlack = 1, kError = 2, kDummy = 3 };
int kindOf(uint64_t symbol) { return int(symbol & 3); }
bool restricted(uint64_t symbol) { return kindOf(symbol) == kSlack || kindOf(symbol) == kError; }

// A sum this small next to what was added is rounding left from cancelled terms: the cell is 0.
constexpr double kCancelled = 1e-12;
// A pivot element must be at least this large (a row as made has coefficients up to 1).
constexpr double kEpsilon = 1e-9;
// An objective coefficient must be this negative, relative to the largest weight present, for a
// pivot to pay: weights reach 1e9 and rounding leaves 1e-5 after removals.
constexpr double kObjectiveRelative = 1e-12;
// A candidate no row bounds is rounding when this small relative to the largest weight since the
// objective held none (it is bounded below by 0, so a real candidate always has a bounding row).
constexpr double kRemnantRelative = 1e-9;
// Constants this close to 0 are 0 (feasibility, an artificial variable's value).
constexpr double kFeasibleEpsilon = 1e-7;

// Row arithmetic: a row reads "basic = constant + Σ cell × symbol" (a new one "0 = …").

template <typename Row> void addCell(Row& row, uint64_t symbol, double coefficient) {
    if (coefficient == 0) return;
    auto [it, inserted] = row.cells.emplace(symbol, coefficient);
    if (inserted) return;
    const double before = it->second;
    it->second += coefficient;
    if (std::fabs(it->second) <= kCancelled * std::max(std::fabs(before), std::fabs(coefficient))) row.cells.erase(it);
}

template <typename Row> void addRow(Row& row, const Row& other, double factor) {
    row.constant += other.constant * factor;
    for (const auto& [symbol, coefficient] : other.cells) addCell(row, symbol, coefficient * factor);
}

template <typename Row> void scale(Row& row, double factor) {
    row.constant *= factor;
    for (auto& cell : row.cells) cell.second *= factor;
}

// "0 = … + a·symbol + …" becomes "symbol = …".
template <typename Row> void solveFor(Row& row, uint64_t symbol) {
    auto it = row.cells.find(symbol);
    const double factor = -1.0 / it->second;
    row.cells.erase(it);
    scale(row, factor);
}

// "lhs = … + a·rhs + …" becomes "rhs = …".
template <typename Row> void solveFor(Row& row, uint64_t lhs, uint64_t rhs) {
    addCell(row, lhs, -1.0);
    solveFor(row, rhs);
}

template <typename Row> double coefficientOf(const Row& row, uint64_t symbol) {
    auto it = row.cells.find(symbol);
    return it == row.cells.end() ? 0.0 : it->second;
}

// Replaces `symbol` in `row` by `definition`; true when it was there.
template <typename Row> bool substituteIn(Row& row, uint64_t symbol, const Row& definition) {
    auto it = row.cells.find(symbol);
    if (it == row.cells.end()) return false;
    const double coefficient = it->second;
    row.cells.erase(it);
    addRow(row, definition, coefficient);
    return true;
}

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

// The row is the constraint scaled so that its largest coefficient is 1 (its errors are then in
// those units, so their weight is the strength times that coefficient: the same objective; a
// demoted one weighs kDemotedStrength in the row's units, which keeps weights at most 1e9).
SimplexSolver::Row SimplexSolver::makeRow(Info& info) {
    const double largest = largestCoefficient(info.terms);
    info.scale = largest > 0 ? 1.0 / largest : 1.0;
    info.weight = info.demoted ? info.strength : info.strength / info.scale;
    Row row;
    row.constant = info.constant * info.scale;
    for (const Term& term : info.terms) {
        const double coefficient = term.coefficient * info.scale;
        if (auto basic = rows_.find(term.variable); basic != rows_.end())
            addRow(row, basic->second, coefficient);
        else
            addCell(row, term.variable, coefficient);
    }
    const bool required = info.strength >= kRequired;
    info.other = 0;
    if (info.relation == ui::Relation::equal) {
        if (required) {
            info.marker = newSymbol(kDummy);
            info.markerSign = 1;
            addCell(row, info.marker, 1);
        } else {
            info.marker = newSymbol(kError);
            info.other = newSymbol(kError);
            info.markerSign = -1;
            addCell(row, info.marker, -1);
            addCell(row, info.other, 1);
            addCell(objective_, info.marker, info.weight);
            addCell(objective_, info.other, info.weight);
        }
    } else {
        // "expression ≤ 0" is "expression + slack = 0", "expression ≥ 0" is "expression − slack = 0".
        const double sign = info.relation == ui::Relation::lessThanOrEqual ? 1.0 : -1.0;
        info.marker = newSymbol(kSlack);
        info.markerSign = sign;
        addCell(row, info.marker, sign);
        if (!required) {
            info.other = newSymbol(kError);
            addCell(row, info.other, -sign);
            addCell(objective_, info.other, info.weight);
        }
    }
    if (row.constant < 0) scale(row, -1.0);
    return row;
}

SimplexSolver::Symbol SimplexSolver::chooseSubject(const Row& row, const Info& info) const {
    Symbol subject = 0;
    for (const auto& [symbol, coefficient] : row.cells)
        if (kindOf(symbol) == kExternal && (subject == 0 || symbol < subject)) subject = symbol;
    if (subject) return subject;
    for (Symbol candidate : {info.marker, info.other})
        if (candidate && restricted(candidate) && coefficientOf(row, candidate) < 0) return candidate;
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
        if (!addWithArtificial(row)) {
            for (Symbol symbol : {info.marker, info.other}) {
                if (!symbol) continue;
                rows_.erase(symbol);
                for (auto& [basic, r] : rows_) r.cells.erase(symbol);
                objective_.cells.erase(symbol);
            }
            return false;
        }
    } else {
        solveFor(row, subject);
        substitute(subject, row);
        rows_[subject] = std::move(row);
    }
    if (info.strength < kRequired) {
        ++weights_[info.weight];
        largestEver_ = std::max(largestEver_, info.weight);
    }
    optimize(objective_);
    return true;
}

bool SimplexSolver::addWithArtificial(const Row& row) {
    const Symbol art = newSymbol(kSlack);
    rows_[art] = row;
    Row artificial = row;
    artificial_ = &artificial;
    optimize(artificial, 1.0, 1.0);  // a row as made: coefficients up to 1
    artificial_ = nullptr;
    const bool satisfied = std::fabs(artificial.constant) < kFeasibleEpsilon;
    auto dropColumn = [this, art] {
        for (auto& [basic, r] : rows_) r.cells.erase(art);
        objective_.cells.erase(art);
    };
    if (!satisfied) {
        // Takes the attempt out again: the tableau holds what it held before.
        removeSymbolFromBasis(art);
        dropColumn();
        return false;
    }
    if (auto it = rows_.find(art); it != rows_.end()) {
        Row left = std::move(it->second);
        rows_.erase(it);
        Symbol entering = 0;
        for (const auto& [symbol, coefficient] : left.cells)
            if (restricted(symbol) && (entering == 0 || symbol < entering)) entering = symbol;
        // A row of dummies alone holds whenever they are 0: nothing to add.
        if (entering) {
            solveFor(left, art, entering);
            substitute(entering, left);
            rows_[entering] = std::move(left);
        }
    }
    dropColumn();
    return true;
}

void SimplexSolver::substitute(Symbol symbol, const Row& row) {
    for (auto& [basic, r] : rows_)
        if (substituteIn(r, symbol, row) && restricted(basic) && r.constant < -kFeasibleEpsilon)
            infeasible_.push_back(basic);
    substituteIn(objective_, symbol, row);
    if (artificial_) substituteIn(*artificial_, symbol, row);
}

void SimplexSolver::pivotIn(Symbol leaving, Symbol entering) {
    auto it = rows_.find(leaving);
    Row row = std::move(it->second);
    rows_.erase(it);
    solveFor(row, leaving, entering);
    substitute(entering, row);
    rows_[entering] = std::move(row);
}

// Primal simplex on `objective` (Bland's rule: the lowest symbol enters and, among equal ratios,
// the lowest leaves, so it cannot cycle; the budget covers rounding). The tolerances follow its
// largest weight present and the largest that left rounding in it.
bool SimplexSolver::optimize(Row& objective, double largest, double largestEver) {
    const double tolerance = kObjectiveRelative * largest;
    const size_t budget = 10000 + 50 * rows_.size();
    for (size_t pivots = 0;;) {
        // A variable stands in the objective only by rounding (errors' rows name none): it is 0.
        std::erase_if(objective.cells, [](const auto& cell) { return kindOf(cell.first) == kExternal; });
        Symbol entering = 0;
        for (const auto& [symbol, coefficient] : objective.cells)
            if (kindOf(symbol) != kDummy && coefficient < -tolerance && (entering == 0 || symbol < entering))
                entering = symbol;
        if (!entering) return true;
        if (pivots++ >= budget) {
            ++exhausted_;
            return false;
        }
        Symbol leaving = 0;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [basic, row] : rows_) {
            if (kindOf(basic) == kExternal) continue;
            const double coefficient = coefficientOf(row, entering);
            if (coefficient >= -kEpsilon) continue;
            const double ratio = -row.constant / coefficient;
            if (ratio < best || (ratio == best && basic < leaving)) {
                best = ratio;
                leaving = basic;
            }
        }
        if (!leaving) {
            // Nothing bounds it: rounding left of a cancelled weight, 0 (anything larger is a fault).
            const bool remnant = -objective.cells[entering] <= kRemnantRelative * largestEver;
            objective.cells.erase(entering);
            if (remnant) continue;
            ++exhausted_;
            return false;
        }
        pivotIn(leaving, entering);
    }
}

bool SimplexSolver::optimize(Row& objective) {
    const double largest = weights_.empty() ? 1.0 : weights_.rbegin()->first;
    return optimize(objective, largest, std::max(largest, largestEver_));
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
        Symbol entering = 0;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [symbol, coefficient] : it->second.cells) {
            if (coefficient <= kEpsilon || kindOf(symbol) == kDummy) continue;
            const double ratio = coefficientOf(objective_, symbol) / coefficient;
            if (ratio < best || (ratio == best && symbol < entering)) {
                best = ratio;
                entering = symbol;
            }
        }
        if (!entering) continue;  // only a required conflict leaves a row like this; none is changed here
        pivotIn(leaving, entering);
    }
}

// Makes `marker` basic (keeping the tableau feasible) and drops its row; false when it appears nowhere.
// A basic dummy naming it comes first: that row is a required equality made redundant by the one
// going (it reads "dummy = … + marker", constant 0), and pivoting on it leaves its dummy non-basic,
// 0, so the remaining copy holds exactly; any other row would leave the dummy free to move. Then
// a restricted row (the smallest ratio keeps the tableau feasible), then a variable's.
bool SimplexSolver::removeSymbolFromBasis(Symbol marker) {
    if (rows_.erase(marker)) return true;
    Symbol dummy = 0, first = 0, second = 0, third = 0;
    double firstRatio = std::numeric_limits<double>::infinity(), secondRatio = firstRatio;
    for (const auto& [basic, row] : rows_) {
        const double coefficient = coefficientOf(row, marker);
        if (coefficient == 0) continue;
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
        objective_.cells.erase(marker);
        return false;
    }
    auto it = rows_.find(leaving);
    Row row = std::move(it->second);
    rows_.erase(it);
    solveFor(row, leaving, marker);
    substitute(marker, row);
    return true;
}

void SimplexSolver::removeMarkerEffects(Symbol marker, double weight) {
    if (!marker || kindOf(marker) != kError) return;
    if (auto it = rows_.find(marker); it != rows_.end())
        addRow(objective_, it->second, -weight);
    else
        addCell(objective_, marker, -weight);
}

void SimplexSolver::uninstall(Info& info) {
    removeMarkerEffects(info.marker, info.weight);
    removeMarkerEffects(info.other, info.weight);
    removeSymbolFromBasis(info.marker);
    // The other error now stands in no equation: what rounding left of it goes too.
    if (info.other) {
        rows_.erase(info.other);
        for (auto& [basic, row] : rows_) row.cells.erase(info.other);
        objective_.cells.erase(info.other);
    }
    if (info.strength < kRequired)
        if (auto weight = weights_.find(info.weight); weight != weights_.end() && --weight->second == 0)
            weights_.erase(weight);
    if (weights_.empty()) {
        // Nothing is weighted: what the objective still holds is rounding, and its scale starts again.
        objective_ = Row{};
        largestEver_ = 0;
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
    return id;
}

void SimplexSolver::remove(Constraint constraint) {
    auto it = constraints_.find(constraint);
    if (it == constraints_.end()) return;
    uninstall(it->second);
    for (const Term& term : it->second.terms)
        if (auto named = variables_.find(term.variable); named != variables_.end()) named->second.erase(constraint);
    constraints_.erase(it);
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
            const double coefficient = coefficientOf(row, info.marker);
            if (coefficient == 0) continue;
            row.constant += coefficient * delta;
            if (restricted(symbol) && row.constant < -kFeasibleEpsilon) infeasible_.push_back(symbol);
        }
    }
    dualOptimize();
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
    rows_.erase(variable);
    for (auto& [basic, row] : rows_) row.cells.erase(variable);
    objective_.cells.erase(variable);
    variables_.erase(variable);
}

}  // namespace plat::layout
