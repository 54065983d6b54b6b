#include "platform/layout/SolverTableau.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::layout {

namespace {

constexpr int kExternal = kExternalSymbol, kDummy = kDummySymbol;

// How far below 0 a primal step may leave a restricted row, to pivot on a larger cell (rows are
// feasible within kFeasibleEpsilon).
constexpr double kHarrisSlack = 1e-9;
// How far below 0 a step may leave a row whose pivot was too small to take.
constexpr double kPassedSlack = 1e-8;
// A pivot this small next to its row's size, or a row whose size is this large, multiplies the
// rounding of what it touches.
constexpr double kSuspectPivot = 1e-3;
constexpr double kSuspectSize = 1e3;

const std::vector<uint32_t> kNone;

}  // namespace

const SolverTableau::Row* SolverTableau::row(Symbol basic) const {
    auto it = places_.find(basic);
    return it == places_.end() ? nullptr : &slots_[it->second].row;
}

SolverTableau::Row* SolverTableau::find(Symbol basic) {
    auto it = places_.find(basic);
    return it == places_.end() ? nullptr : &slots_[it->second].row;
}

SolverTableau::Row* SolverTableau::holding(Place place, Symbol symbol) {
    Slot& slot = slots_[place];
    return slot.basic && slot.row.cells.count(symbol) ? &slot.row : nullptr;
}

double SolverTableau::value(Symbol symbol) const {
    const Row* r = row(symbol);
    return r ? r->constant : 0.0;
}

void SolverTableau::addTerm(Row& row, Symbol symbol, double coefficient) const {
    if (const Row* basic = this->row(symbol))
        row.add(*basic, coefficient);
    else
        row.add(symbol, coefficient);
}

void SolverTableau::note(Symbol symbol, Place place) {
    Column& column = columns_[symbol];
    std::vector<Place>& holders = column.holders;
    holders.push_back(place);
    // Once a column is twice as long as when it was last sorted out, the entries whose row no
    // longer holds the symbol go, and repeats: a column stays about as long as the rows it is in.
    if (holders.size() < std::max<size_t>(16, 2 * column.kept)) return;
    seen_.resize(slots_.size());
    std::erase_if(holders, [&](Place holder) {
        if (seen_[holder] || !holding(holder, symbol)) return true;
        seen_[holder] = true;
        return false;
    });
    for (Place holder : holders) seen_[holder] = false;
    column.kept = holders.size();
}

void SolverTableau::insert(Symbol basic, Row row) {
    Place place;
    if (free_.empty()) {
        place = Place(slots_.size());
        slots_.push_back({basic, std::move(row)});
    } else {
        place = free_.back();
        free_.pop_back();
        slots_[place] = {basic, std::move(row)};
    }
    places_[basic] = place;
    for (const auto& cell : slots_[place].row.cells) note(cell.first, place);
}

SolverTableau::Row SolverTableau::extract(Symbol basic) {
    auto it = places_.find(basic);
    Slot& slot = slots_[it->second];
    Row row = std::move(slot.row);
    slot = {};
    free_.push_back(it->second);
    places_.erase(it);
    return row;
}

void SolverTableau::enter(Row row, Symbol subject) {
    watch(row, row.coefficientOf(subject));
    row.solveFor(subject);
    substitute(subject, row);
    insert(subject, std::move(row));
}

void SolverTableau::dropColumn(Symbol symbol) {
    if (basic(symbol)) extract(symbol);
    if (auto column = columns_.find(symbol); column != columns_.end()) {
        for (Place place : column->second.holders)
            if (Row* r = holding(place, symbol)) r->cells.erase(symbol);
        columns_.erase(column);
    }
    objective_.erase(symbol);
}

void SolverTableau::clear() {
    slots_.clear();
    free_.clear();
    places_.clear();
    columns_.clear();
    objective_ = SolverObjective{};
    infeasible_.clear();
}

bool SolverTableau::enterArtificially(const Row& row, Symbol marker, Symbol art) {
    insert(art, row);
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
    if (std::fabs(artificial.value()) >= kFeasibleEpsilon) {
        // Takes the attempt out again: the tableau holds what it held before.
        removeFromBasis(art);
        dropColumn(art);
        return false;
    }
    if (basic(art)) {
        Row left = extract(art);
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
            insert(entering, std::move(left));
        }
    }
    dropColumn(art);
    return true;
}

// Only the rows the symbol's column names are visited; afterwards no row holds the symbol (it is
// about to be basic, or its row is dropped), so its column goes.
void SolverTableau::substitute(Symbol symbol, const Row& row) {
    if (auto column = columns_.find(symbol); column != columns_.end()) {
        const std::vector<Place> holders = std::move(column->second.holders);
        columns_.erase(column);
        for (Place place : holders) {
            Row* r = holding(place, symbol);
            // The row being made basic for `symbol` (a pivot's, in its place) holds it no more.
            if (!r || r == &row) continue;
            created_.clear();
            r->substitute(symbol, row, &created_);
            for (Symbol made : created_) note(made, place);
            const Symbol holder = slots_[place].basic;
            if (restricted(holder) && r->constant < -kFeasibleEpsilon) infeasible_.push_back(holder);
            // Large cells multiply the rounding of what is substituted into their row.
            if (r->size > kSuspectSize) suspect_ = true;
        }
    }
    objective_.substitute(symbol, row);
    if (artificial_) artificial_->substitute(symbol, row);
}

// The row stays in its place under its new basic symbol: only the cell the leaving symbol gets in
// it is new to the columns.
void SolverTableau::pivot(Symbol leaving, Symbol entering) {
    auto it = places_.find(leaving);
    const Place place = it->second;
    places_.erase(it);
    Slot& slot = slots_[place];
    Row& row = slot.row;
    watch(row, row.coefficientOf(entering));
    row.solveFor(leaving, entering);
    note(leaving, place);
    slot.basic = entering;
    places_[entering] = place;
    substitute(entering, row);
}

void SolverTableau::watch(const Row& row, double pivot) {
    if (std::fabs(pivot) < kSuspectPivot * row.size || row.size > kSuspectSize) suspect_ = true;
}

// The ratio test of a primal pivot, in two passes: the longest step that leaves no row below
// -kHarrisSlack, then among the rows that bound the step within it the largest pivot (the lowest
// symbol among equal ones). A row at 0 with a coefficient of 1e-11 and one at 0 with a coefficient
// of 1 bound the step alike; a pivot on the first would multiply the tableau by 1e11.
SolverTableau::Symbol SolverTableau::leavingFor(Symbol entering) {
    candidates_.clear();
    auto column = columns_.find(entering);
    for (Place place : column == columns_.end() ? kNone : column->second.holders) {
        const Slot& slot = slots_[place];
        if (!slot.basic || kindOf(slot.basic) == kExternal) continue;
        const double coefficient = slot.row.coefficientOf(entering);
        if (coefficient >= 0) continue;
        if (std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return c.row == &slot.row; }))
            continue;
        candidates_.push_back({slot.basic, &slot.row, -coefficient, std::max(0.0, slot.row.constant)});
    }
    // A pivot too small next to its row's cells is passed over while the step the others allow
    // leaves its row feasible within kPassedSlack; else it is the pivot (its row's largest cell is
    // looked at only for the row chosen).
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

// Primal simplex on `objective`: the lowest candidate enters (Bland), leavingFor chooses the row it
// replaces; the budget bounds what degenerate steps and rounding may still make of it.
bool SolverTableau::optimize(SolverObjective& objective) {
    if (!objective.changed()) return true;
    const size_t budget = 10000 + 50 * places_.size();
    std::vector<Symbol> passed;
    for (size_t pivots = 0;;) {
        const Symbol entering = objective.entering(passed);
        if (&objective == artificial_) {
            // The artificial objective is its row: done once the row holds, and no pivot on a cell
            // too small to pivot on in it (what an implied constraint's row holds beyond rounding).
            if (std::fabs(objective.value()) < kFeasibleEpsilon) return true;
            const Row* art = row(artificialRow_);
            if (entering && art && !art->pivotable(art->coefficientOf(entering))) {
                passed.push_back(entering);
                continue;
            }
        }
        if (!entering) {
            // Optimal; with a candidate passed over (rounding, or too small to pivot on in the
            // artificial row), looked at again next time.
            if (passed.empty()) objective.settle();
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
            passed.push_back(entering);
            continue;
        }
        pivot(leaving, entering);
        // What was passed over was judged on the tableau before this pivot.
        passed.clear();
    }
}

void SolverTableau::dualOptimize() {
    const size_t budget = 10000 + 50 * places_.size();
    size_t pivots = 0;
    while (!infeasible_.empty()) {
        const Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        const Row* found = find(leaving);
        if (!found || found->constant >= -kFeasibleEpsilon) continue;
        if (++pivots > budget) {
            ++exhausted_;
            infeasible_.clear();
            return;
        }
        const Row& row = *found;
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
        pivot(leaving, entering);
    }
}

void SolverTableau::shift(Symbol marker, double delta) {
    infeasible_.clear();
    if (Row* basic = find(marker)) {
        basic->constant -= delta;
        if (basic->constant < -kFeasibleEpsilon) infeasible_.push_back(marker);
    } else if (auto column = columns_.find(marker); column != columns_.end()) {
        // Each row once.
        std::vector<Place>& holders = column->second.holders;
        std::sort(holders.begin(), holders.end());
        holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
        for (Place place : holders) {
            Row* r = holding(place, marker);
            if (!r) continue;
            r->constant += r->coefficientOf(marker) * delta;
            const Symbol holder = slots_[place].basic;
            if (restricted(holder) && r->constant < -kFeasibleEpsilon) infeasible_.push_back(holder);
        }
    }
    dualOptimize();
    // The dual simplex passes over pivots too small to take, so it may leave a better vertex
    // untaken: the primal simplex finishes (nothing to do when no pivot changed the objective).
    optimize();
}

// A basic dummy naming the marker comes first: that row is a required equality made redundant by
// the one going (it reads "dummy = … + marker", constant 0), and pivoting on it leaves its dummy
// non-basic, 0, so the remaining copy holds exactly; any other row would leave the dummy free to
// move. Then a restricted row where the marker's cell is negative (the smallest ratio keeps the
// tableau feasible; among ratios within kHarrisSlack the largest pivot), then one where it is
// positive, then a variable's. A pivot below kPivot of its row's largest cell is not taken.
bool SolverTableau::removeFromBasis(Symbol marker) {
    if (basic(marker)) {
        extract(marker);
        return true;
    }
    auto column = columns_.find(marker);
    candidates_.clear();
    for (Place place : column == columns_.end() ? kNone : column->second.holders) {
        const Slot& slot = slots_[place];
        if (!slot.basic) continue;
        const double coefficient = slot.row.coefficientOf(marker);
        if (coefficient == 0) continue;
        if (std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return c.row == &slot.row; }))
            continue;
        // A negative cell as a negative magnitude: the two kinds of restricted rows apart.
        candidates_.push_back({slot.basic, &slot.row, coefficient, slot.row.constant});
    }
    for (;;) {
        size_t dummy = candidates_.size(), variable = dummy, chosen[2] = {dummy, dummy};
        double ratio[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (kindOf(c.basic) == kDummy) {
                if (dummy == candidates_.size() || c.basic < candidates_[dummy].basic) dummy = i;
            } else if (kindOf(c.basic) == kExternal) {
                if (variable == candidates_.size() || c.basic < candidates_[variable].basic) variable = i;
            } else {
                const int side = c.magnitude < 0 ? 0 : 1;
                ratio[side] =
                    std::min(ratio[side], (std::max(0.0, c.constant) + kHarrisSlack) / std::fabs(c.magnitude));
            }
        }
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (!restricted(c.basic)) continue;
            const int side = c.magnitude < 0 ? 0 : 1;
            if (std::max(0.0, c.constant) / std::fabs(c.magnitude) > ratio[side]) continue;
            size_t& best = chosen[side];
            if (best == candidates_.size() || std::fabs(c.magnitude) > std::fabs(candidates_[best].magnitude) ||
                (std::fabs(c.magnitude) == std::fabs(candidates_[best].magnitude) && c.basic < candidates_[best].basic))
                best = i;
        }
        const size_t pick = dummy < candidates_.size()       ? dummy
                            : chosen[0] < candidates_.size() ? chosen[0]
                            : chosen[1] < candidates_.size() ? chosen[1]
                                                             : variable;
        if (pick == candidates_.size()) {
            dropColumn(marker);
            return false;
        }
        const Candidate c = candidates_[pick];
        if (!c.row->pivotable(c.magnitude)) {
            candidates_.erase(candidates_.begin() + long(pick));
            continue;
        }
        Row row = extract(c.basic);
        watch(row, c.magnitude);
        row.solveFor(c.basic, marker);
        substitute(marker, row);
        return true;
    }
}

}  // namespace plat::layout
