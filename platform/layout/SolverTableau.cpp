#include "platform/layout/SolverTableau.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::layout {

namespace {

constexpr int kExternal = kExternalSymbol, kDummy = kDummySymbol;
using tolerance::kConflict;
using tolerance::kCoveredValue;
using tolerance::kHarrisSlack;
using tolerance::kSuspectPivot;
using tolerance::kSuspectSize;
// Pivots in one optimization that move nothing (a step of at most kHarrisSlack) before the rest of
// it takes Bland's rule for the leaving row too: the lowest symbol among the rows that bound the step.
constexpr size_t kDegenerateBeforeBland = 32;
using tolerance::kPassedSlack;
using tolerance::kSafePivot;
// Rounds of the dual simplex one optimization may run for rows its steps passed over, and one row
// entering through an artificial variable for driving it out.
constexpr size_t kRepairs = 8;

// Asks for every cache line of `cells` ahead of their use.
void prefetch(const SolverCells& cells) {
    const char* const begin = reinterpret_cast<const char*>(cells.data());
    const char* const end = reinterpret_cast<const char*>(cells.data() + cells.size());
    for (const char* line = begin; line < end; line += 64) __builtin_prefetch(line);
}

}  // namespace

const SolverTableau::Row* SolverTableau::row(Symbol basic) const {
    auto it = places_.find(basic);
    return it == places_.end() ? nullptr : &slots_[it->second].row;
}

SolverTableau::Row* SolverTableau::find(Symbol basic) {
    auto it = places_.find(basic);
    return it == places_.end() ? nullptr : &slots_[it->second].row;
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

void SolverTableau::note(Symbol symbol, Place place) { columns_[symbol].insert(place, slots_.size()); }

void SolverTableau::forget(Symbol symbol, Place place) {
    auto column = columns_.find(symbol);
    if (column == columns_.end()) return;
    column->second.erase(place);
    if (column->second.empty()) columns_.erase(column);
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
    for (const Row::Cell& cell : slots_[place].row.cells) note(cell.symbol, place);
}

SolverTableau::Row SolverTableau::extract(Symbol basic) {
    auto it = places_.find(basic);
    Slot& slot = slots_[it->second];
    for (const Row::Cell& cell : slot.row.cells) forget(cell.symbol, it->second);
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
        column->second.forEach([&](Place place) { slots_[place].row.cells.erase(symbol); });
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

double SolverTableau::size(const Terms& terms) const {
    double size = 1 + std::fabs(terms.constant);
    for (const auto& [symbol, coefficient] : terms.cells) size += std::fabs(coefficient * value(symbol));
    return size;
}

double SolverTableau::holding(const Terms& terms, double start) const {
    return std::max(kConflict * std::max(start, size(terms)), terms.pinned);
}

bool SolverTableau::enterArtificially(const Row& row, Symbol marker, Symbol art, const Terms& terms) {
    insert(art, row);
    // A row that holds already needs no pivot: what its cells hold beyond the constraint's own
    // marker may be rounding left by the eliminations (a constraint implied by others).
    const double start = size(terms);
    infeasible_.clear();
    stuck_.clear();
    // Driven out by the dual simplex from the basis as it is: the objective's prices stay as they
    // are (the artificial variable costs nothing), so the rows it leaves below 0 are repaired
    // where the optimum moved, in a few pivots. Where it had to enter again, once the others are
    // repaired it may leave again.
    artificial_ = art;
    for (size_t round = 0; round < kRepairs && std::fabs(value(art)) > holding(terms, start) && stuck_.empty();
         ++round) {
        infeasible_.push_back(art);
        dualOptimize();
    }
    artificial_ = 0;
    if (std::fabs(value(art)) > holding(terms, start) || !stuck_.empty()) {
        // Takes the attempt out again: the tableau holds what it held before (the artificial
        // variable is basic or stands in a pivotable cell of the row it left). Another row the
        // dual simplex could not repair (cells too small to pivot on) left below 0: cut short.
        removeFromBasis(art);
        dropColumn(art);
        for (Symbol symbol : stuck_)
            if (symbol != art && value(symbol) < -kFeasibleEpsilon) cutShort_ = true;
        stuck_.clear();
        return false;
    }
    if (basic(art)) {
        // What is left is within kConflict of the terms: the constraint holds, and its leftover
        // stays its own (moved into a restricted symbol it would leave that one negative).
        leaveAtZero(art, marker);
    }
    dropColumn(art);
    return true;
}

// "basic = leftover + …" holds with the leftover taken as 0: the row enters on a restricted cell
// of at least kSafePivot of the row's largest that did not cancel to kConflict of its size, else
// on a dummy that can be pivoted on (`marker` first, then the lowest), so that `basic` is no
// longer basic; a row of rounding alone is dropped.
// The restricted cell is chosen as the dual simplex chooses: on either side of 0, the least ratio
// of reduced cost to cell keeps every reduced cost on that side at least 0 after the pivot (the
// objective stays optimal); the side of the lesser ratio, then the larger cell, then the lowest.
// Chosen by size alone, it left the objective to a primal optimization that, at every such row of
// a long list, took one row out of the basis and back through a pivot of 1e-3 of it, multiplying
// that row's rounding by 1e3 each time until its real cells went as rounding.
// A twin of a required equality keeps what is left of the other's row: slack cells of 1.5e-10
// beside its dummies of 1, cancelled from 1.5; a pivot on one multiplied the tableau by 7e9 and
// moved the optimum (values to 3e6, a pinned wish 0.4 further off). Such rounding need not have
// cancelled in the row itself: a slack's cell of 2.9e-8 came from rows that a pivot of 6.25e-10
// (two constraints of 0.005 beside 200) had made; entered on it, the twin's dummies took cells of
// 7e7, the tableau lost the twins' dependence and with it a degree of freedom (an optimum 4 % off).
void SolverTableau::leaveAtZero(Symbol basic, Symbol marker) {
    Row left = extract(basic);
    left.constant = 0;
    const double scale = left.largest();
    struct Side {
        Symbol symbol = 0;
        double ratio = std::numeric_limits<double>::infinity(), magnitude = 0;
    } sides[2];  // positive cells, negative cells
    Symbol dummy = 0;
    for (const Row::Cell& cell : left.cells) {
        const SolverSymbol symbol = cell.symbol;
        if (!Row::pivotable(cell.value, scale)) continue;
        if (restricted(symbol) && !Row::cancelled(cell) && std::fabs(cell.value) >= kSafePivot * scale) {
            const double magnitude = std::fabs(cell.value);
            const double ratio = std::max(0.0, objective_.reducedCost(symbol)) / magnitude;
            Side& side = sides[cell.value > 0 ? 0 : 1];
            // Cells walk lowest first: a later one of the same ratio takes over only when larger.
            if (ratio < side.ratio || (ratio == side.ratio && magnitude > side.magnitude))
                side = {symbol, ratio, magnitude};
        } else if (kindOf(symbol) == kDummy && (!dummy || symbol == marker || (dummy != marker && symbol < dummy))) {
            dummy = symbol;
        }
    }
    const Side& a = sides[0];
    const Side& b = sides[1];  // a side without a cell has an infinite ratio
    const bool aFirst =
        a.ratio < b.ratio ||
        (a.ratio == b.ratio && (a.magnitude > b.magnitude || (a.magnitude == b.magnitude && a.symbol < b.symbol)));
    Symbol entering = aFirst ? a.symbol : b.symbol;
    if (!entering) entering = dummy;
    if (!entering) return;
    watch(left, left.coefficientOf(entering));
    left.solveFor(basic, entering);
    substitute(entering, left);
    insert(entering, std::move(left));
}

// Only the rows the symbol's column names are visited, in the order of their places; afterwards no
// row holds the symbol (it is about to be basic, or its row is dropped), so its column goes.
void SolverTableau::substitute(Symbol symbol, const Row& row) {
    if (auto column = columns_.find(symbol); column != columns_.end()) {
        const Column holders = std::move(column->second);
        columns_.erase(column);
        // Each cell of `row` names the column its made or cancelled copies change: looked up once.
        const Row::Cell* const definition = row.cells.data();
        reached_.assign(row.cells.size(), nullptr);
        auto columnOf = [&](uint32_t cell) -> Column& {
            Column*& reached = reached_[cell];
            if (!reached) reached = &columns_[definition[cell].symbol];
            return *reached;
        };
        visiting_.clear();
        holders.forEach([&](Place place) { visiting_.push_back(place); });
        for (size_t at = 0; at < visiting_.size(); ++at) {
            const Place place = visiting_[at];
            // The next row's cells are fetched while this one is merged (the search for the
            // symbol's cell in it would wait on memory each step).
            if (at + 1 < visiting_.size()) prefetch(slots_[visiting_[at + 1]].row.cells);
            Row* r = &slots_[place].row;
            // The row being made basic for `symbol` (a pivot's, in its place) holds it no more.
            if (r == &row) continue;
            r->substitute(symbol, row, changes_, spare_);
            for (uint32_t made : changes_.made) columnOf(made).insert(place, slots_.size());
            for (uint32_t went : changes_.gone) columnOf(went).erase(place);
            const Symbol holder = slots_[place].basic;
            if (restricted(holder) && r->constant < -kFeasibleEpsilon) infeasible_.push_back(holder);
            // Large cells multiply the rounding of what is substituted into their row.
            if (r->size > kSuspectSize) suspect_ = true;
        }
        // Columns go once empty (not while `reached_` points at them).
        for (size_t i = 0; i < reached_.size(); ++i)
            if (reached_[i] && reached_[i]->empty()) columns_.erase(definition[i].symbol);
    }
    objective_.substitute(symbol, row);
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
    ++pivots_;
    if (std::fabs(pivot) < kSuspectPivot * row.size || row.size > kSuspectSize) suspect_ = true;
}

// The ratio test of a primal pivot (Harris): the longest step that leaves no restricted row below
// -kHarrisSlack, then among the rows that bound the step within it the largest pivot (a row at 0 with
// a cell of 1e-11 and one at 0 with a cell of 1 bound the step alike; a pivot on the first would
// multiply the tableau by 1e11), or in Bland's mode the lowest symbol, among the rows whose pivot
// is at least kSafePivot of their row when there is one (the lowest of rows at 0 may hold a real
// cell of 3e-8 beside its largest of 1: a pivot on it left rows of 1e12 and made the optimization
// after it unsound). A row whose cell is too small to pivot on is passed over while the step the
// others allow leaves it feasible within kPassedSlack; when it would not, nothing is chosen and
// `blocked` says so (no pivot on it). 0 too when no row bounds the step.
SolverTableau::Symbol SolverTableau::leavingFor(Symbol entering, double direction, bool bland, bool& blocked) {
    blocked = false;
    candidates_.clear();
    if (auto column = columns_.find(entering); column != columns_.end())
        column->second.forEach([&](Place place) {
            const Slot& slot = slots_[place];
            if (kindOf(slot.basic) == kExternal) return;
            const double coefficient = slot.row.coefficientOf(entering) * direction;
            if (coefficient >= 0) return;
            candidates_.push_back({slot.basic, &slot.row, -coefficient, std::max(0.0, slot.row.constant)});
        });
    size_t passed = 0;  // candidates_[0, passed) were passed over
    for (;;) {
        double longest = std::numeric_limits<double>::infinity();
        for (size_t i = passed; i < candidates_.size(); ++i)
            longest = std::min(longest, (candidates_[i].constant + kHarrisSlack) / candidates_[i].magnitude);
        const auto bounds = [&](const Candidate& c) { return c.constant / c.magnitude <= longest; };
        size_t chosen = candidates_.size();
        for (size_t i = passed; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (!bounds(c)) continue;
            if (chosen == candidates_.size()) {
                chosen = i;
                continue;
            }
            const Candidate& best = candidates_[chosen];
            if (bland ? c.basic < best.basic
                      : c.magnitude > best.magnitude || (c.magnitude == best.magnitude && c.basic < best.basic))
                chosen = i;
        }
        const auto safe = [](const Candidate& c) { return c.magnitude >= kSafePivot * c.row->largest(); };
        if (bland && chosen < candidates_.size() && !safe(candidates_[chosen])) {
            size_t lowestSafe = candidates_.size();
            for (size_t i = passed; i < candidates_.size(); ++i) {
                const Candidate& c = candidates_[i];
                if (bounds(c) && (lowestSafe == candidates_.size() || c.basic < candidates_[lowestSafe].basic) &&
                    safe(c))
                    lowestSafe = i;
            }
            if (lowestSafe < candidates_.size()) chosen = lowestSafe;
        }
        const double step = chosen < candidates_.size() ? candidates_[chosen].constant / candidates_[chosen].magnitude
                                                        : std::numeric_limits<double>::infinity();
        if (chosen == candidates_.size()) {
            // Only rows too small to pivot on bound it: blocked when the step would break one.
            for (size_t i = 0; i < passed; ++i)
                if (candidates_[i].magnitude * step - candidates_[i].constant > kPassedSlack) blocked = true;
            return 0;
        }
        const Candidate& c = candidates_[chosen];
        if (c.row->pivotable(c.magnitude)) return c.basic;
        std::swap(candidates_[chosen], candidates_[passed++]);
    }
}

// Primal simplex on the objective: the candidate of the most negative reduced cost enters and
// leavingFor chooses the row it replaces by pivot size, until kDegenerateBeforeBland pivots moved
// nothing; from then on both by Bland's rule (the lowest candidate, the lowest row), so the
// optimization cannot cycle; the budget is a last guard. A candidate whose step only cells too
// small to pivot on bound is passed over until the next pivot; one whose pivot is below kSafePivot
// of its row waits while another candidate has a safe one.
bool SolverTableau::optimize() {
    SolverObjective& objective = objective_;
    if (!objective.changed()) return true;
    const size_t budget = 10000 + 50 * places_.size();
    std::vector<Symbol> passed;
    size_t degenerate = 0, repairs = 0;
    bool blockedAny = false;
    // The candidate whose pivot was the largest share of its row among those deferred for a pivot
    // below kSafePivot of it, and its leaving row.
    Symbol deferred = 0, deferredLeaving = 0;
    double deferredShare = 0;
    for (size_t pivots = 0;;) {
        const bool bland = degenerate >= kDegenerateBeforeBland;
        Symbol variable = 0;
        Symbol entering = objective.entering(passed, bland, &variable);
        if (entering && !objective.falls(entering)) {
            // Its cost is negative only with a heavy level's small cells taken as 0: the pivot
            // would raise the objective, and the next would take it back (a cycle of real steps).
            passed.push_back(entering);
            continue;
        }
        if (!entering) entering = variable;
        // A variable moves the way its cost falls (once basic it stays so: it bounds no step).
        const double direction =
            entering && kindOf(entering) == kExternal && objective.reducedCost(entering) > 0 ? -1.0 : 1.0;
        Symbol leaving = 0;
        if (!entering && deferred) {
            // Every candidate left needs a pivot small next to its row: the largest of them.
            entering = deferred;
            leaving = deferredLeaving;
        } else if (!entering) {
            // A row passed over that a step left infeasible (its cell too small to pivot on) is
            // taken by the dual simplex, on a cell of its own that can be pivoted on.
            if (!infeasible_.empty() && repairs++ < kRepairs) {
                dualOptimize();
                passed.clear();
                blockedAny = false;
                continue;
            }
            // Optimal; with a candidate passed over (rounding, or too small to pivot on), looked at
            // again next time. One whose step only cells too small to pivot on bound leaves the
            // objective short of its optimum: cut short.
            if (passed.empty()) objective.settle();
            if (blockedAny) cutShort_ = true;
            return !blockedAny;
        }
        if (pivots++ >= budget) {
            cutShort_ = true;
            return false;
        }
        if (!leaving) {
            bool blocked = false;
            leaving = leavingFor(entering, direction, bland, blocked);
            if (!leaving) {
                // Nothing bounds it: its reduced cost is rounding, 0 (anything larger is a fault).
                // It stays in the objective (it may be a real error's, which a later pivot bounds).
                if (!objective.remnant(objective.reducedCost(entering))) {
                    if (!blocked) {
                        cutShort_ = true;
                        return false;
                    }
                    blockedAny = true;
                }
                passed.push_back(entering);
                continue;
            }
            const Row& bounding = *row(leaving);
            const double pivot = std::fabs(bounding.coefficientOf(entering));
            const double share = pivot / bounding.largest();
            if (share < kSafePivot) {
                // Only a candidate whose reduced cost is more than rounding is worth such a pivot
                // (at some level, next to that level's size: a light level's cost is real beside a
                // heavy level's large cells), or one whose step stays among the values covered,
                // for any cost beyond rounding in its own cells however small next to the levels'
                // sizes: 0.0025 a unit beside cells of 8e6 over a step of 72,000 (a weighted error
                // of 180) and 0.008 beside cells of 1.6e7 in its own level over 2e5 (a wish's whole
                // error of 1548, left whole before) are real. A step beyond them is rounding's:
                // taken, it moves nothing and the next steps may undo it (cycling).
                const bool rounding = objective.remnant(entering);
                const double step = std::max(0.0, bounding.constant) / pivot;
                const bool worth = !rounding || step <= kCoveredValue;
                if (share > deferredShare && worth) {
                    deferred = entering;
                    deferredLeaving = leaving;
                    deferredShare = share;
                }
                passed.push_back(entering);
                continue;
            }
        }
        if (value(leaving) <= kHarrisSlack) ++degenerate;
        pivot(leaving, entering);
        // What was passed over or deferred was judged on the tableau before this pivot.
        passed.clear();
        blockedAny = false;
        deferred = deferredLeaving = 0;
        deferredShare = 0;
    }
}

// Dual simplex: the row furthest below 0 per unit of its length leaves (dual steepest edge on the
// tableau's rows: the largest off² / (1 + Σ cell²), fewer pivots than the furthest below 0 or the
// lowest when an edit or a resize leaves many rows below 0), and among the candidates of the least
// ratio the largest cell enters, then the lowest; once kDegenerateBeforeBland pivots moved no price
// (a ratio of 0), the lowest row leaves and the lowest candidate of the least ratio enters (Bland's
// rule), so it cannot cycle; the budget is a last guard. The artificial variable of a row entering
// (while it is driven out) is off either side of 0, and enters again only where nothing else can:
// what it keeps is how far the row stays from holding.
void SolverTableau::dualOptimize() {
    const size_t budget = 10000 + 50 * places_.size();
    size_t pivots = 0;
    size_t degenerate = 0;
    while (!infeasible_.empty()) {
        // Each row once (substitutions name a row each time they leave it below 0), lowest first.
        std::sort(infeasible_.begin(), infeasible_.end());
        infeasible_.erase(std::unique(infeasible_.begin(), infeasible_.end()), infeasible_.end());
        auto chosen = infeasible_.begin();
        const bool bland = degenerate >= kDegenerateBeforeBland;
        if (!bland) {
            // The artificial variable's row by how far it is off either side.
            double furthest = 0;
            for (auto it = infeasible_.begin(); it != infeasible_.end(); ++it) {
                const Row* r = find(*it);
                const double off = !r ? 0.0 : *it == artificial_ ? std::fabs(r->constant) : -r->constant;
                if (off <= 0) continue;
                double length = 1;
                for (const Row::Cell& cell : r->cells) length += cell.value * cell.value;
                if (const double score = off * off / length; score > furthest) {
                    furthest = score;
                    chosen = it;
                }
            }
        }
        const Symbol leaving = *chosen;
        *chosen = infeasible_.back();
        infeasible_.pop_back();
        const Row* found = find(leaving);
        const bool art = leaving == artificial_;
        if (!found || (art ? found->constant == 0 : found->constant >= -kFeasibleEpsilon)) continue;
        const double sign = art && found->constant > 0 ? -1.0 : 1.0;
        if (++pivots > budget) {
            cutShort_ = true;
            infeasible_.clear();
            return;
        }
        const Row& row = *found;
        const double largest = row.largest();
        Symbol entering = 0, last = 0;
        double best = std::numeric_limits<double>::infinity(), bestCell = 0;
        for (const Row::Cell& cell : row.cells) {
            const Symbol symbol = cell.symbol;
            if (sign * cell.value <= 0 || kindOf(symbol) == kDummy || !Row::pivotable(cell.value, largest)) continue;
            if (symbol == artificial_) {
                last = symbol;
                continue;
            }
            const double magnitude = std::fabs(cell.value);
            const double ratio = std::max(0.0, objective_.reducedCost(symbol)) / magnitude;
            // Cells walk lowest first: a later one of the same ratio takes over only when larger.
            if (ratio < best || (ratio == best && !bland && magnitude > bestCell)) {
                best = ratio;
                bestCell = magnitude;
                entering = symbol;
            }
        }
        if (!entering) entering = last;
        if (entering && best <= 0) ++degenerate;
        if (!entering) {
            // Only a required conflict leaves a row like this; none is changed here.
            stuck_.push_back(leaving);
            continue;
        }
        pivot(leaving, entering);
    }
}

bool SolverTableau::shift(Symbol marker, double delta) {
    infeasible_.clear();
    stuck_.clear();
    if (Row* basic = find(marker)) {
        basic->constant -= delta;
        if (basic->constant < -kFeasibleEpsilon) infeasible_.push_back(marker);
    } else if (auto column = columns_.find(marker); column != columns_.end()) {
        column->second.forEach([&](Place place) {
            Row* r = &slots_[place].row;
            r->constant += r->coefficientOf(marker) * delta;
            const Symbol holder = slots_[place].basic;
            if (restricted(holder) && r->constant < -kFeasibleEpsilon) infeasible_.push_back(holder);
        });
    }
    dualOptimize();
    // The dual simplex passes over pivots too small to take, so it may leave a better vertex
    // untaken: the primal simplex finishes (nothing to do when no pivot changed the objective).
    optimize();
    return stuck_.empty();
}

// A basic dummy naming the marker comes first: that row is a required equality made redundant by
// the one going (it reads "dummy = … + marker", constant 0), and pivoting on it leaves its dummy
// non-basic, 0, so the remaining copy holds exactly; any other row would leave the dummy free to
// move. Else the marker, going, is free: a pivot moves it until the row's basic symbol is 0, a step
// that may leave no restricted row below 0 (the longest each way, as leavingFor's ratio test takes
// it). Among the rows whose step is within that: a pivot of at least kSafePivot of its row first,
// then a restricted row before a variable's, the side of negative cells first, the largest cell
// (among pivots below kSafePivot, the largest share of its row); a variable's row whose step goes
// beyond it last (the dual simplex of the optimization that follows takes the rows it leaves below
// 0). A marker whose restricted cells are all real but tiny (products of a chain of fractions,
// 2e-9) would move 1e11 through one and multiply the tableau's rounding by as much, leaving
// constraints off by hundreds, where a variable's row moves it by the size of a view. No pivot is
// taken on a cell too small to pivot on: when every way out needs one, nothing is changed.
bool SolverTableau::removeFromBasis(Symbol marker) {
    if (basic(marker)) {
        extract(marker);
        return true;
    }
    candidates_.clear();
    if (auto column = columns_.find(marker); column != columns_.end())
        column->second.forEach([&](Place place) {
            const Slot& slot = slots_[place];
            const double coefficient = slot.row.coefficientOf(marker);
            if (coefficient == 0) return;
            // A negative cell as a negative magnitude: the two kinds of restricted rows apart.
            candidates_.push_back({slot.basic, &slot.row, coefficient, slot.row.constant});
        });
    if (candidates_.empty()) {
        // It stands nowhere (a redundant row that left nothing): nothing holds it.
        dropColumn(marker);
        return true;
    }
    const size_t none = candidates_.size();
    size_t pick = none;
    // A basic dummy naming it: the lowest pivotable one.
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        if (kindOf(c.basic) == kDummy && c.row->pivotable(c.magnitude) &&
            (pick == none || c.basic < candidates_[pick].basic))
            pick = i;
    }
    double longest[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const Candidate& c : candidates_)
        if (restricted(c.basic)) {
            double& bound = longest[c.magnitude < 0 ? 0 : 1];
            bound = std::min(bound, (std::max(0.0, c.constant) + kHarrisSlack) / std::fabs(c.magnitude));
        }
    int bestRank = 7;
    double bestSize = 0;
    const bool dummy = pick != none;
    for (size_t i = 0; i < candidates_.size() && !dummy; ++i) {
        const Candidate& c = candidates_[i];
        const bool external = kindOf(c.basic) == kExternal;
        if (!external && !restricted(c.basic)) continue;
        // "basic = constant + magnitude × marker + …": 0 at this step of the marker.
        const double step = -(external ? c.constant : std::max(0.0, c.constant)) / c.magnitude;
        const bool within = step >= 0 ? step <= longest[0] : -step <= longest[1];
        if (!within && !external) continue;
        const double largest = c.row->largest();
        if (!Row::pivotable(c.magnitude, largest)) continue;
        const double share = std::fabs(c.magnitude) / largest;
        const bool safe = share >= kSafePivot;
        const int rank = !within ? 6 : (safe ? 0 : 3) + (external ? 2 : c.magnitude < 0 ? 0 : 1);
        const double size = safe ? std::fabs(c.magnitude) : share;
        if (rank < bestRank ||
            (rank == bestRank && (size > bestSize || (size == bestSize && c.basic < candidates_[pick].basic)))) {
            pick = i;
            bestRank = rank;
            bestSize = size;
        }
    }
    if (pick == none) return false;
    const Candidate c = candidates_[pick];
    Row row = extract(c.basic);
    watch(row, c.magnitude);
    row.solveFor(c.basic, marker);
    substitute(marker, row);
    return true;
}

}  // namespace plat::layout
