/*
 * Keeps the weighted sum of errors the simplex solver minimizes as separate rows, one per
 * strength, and answers which symbol could lower it. Terms go in through add, while hold and
 * release count the constraints that keep a level alive; pivots reach the rows through substitute
 * and erase. Each change to a row must also reset its cached largest cell and set changed_, since
 * the rounding floor behind cost, reducedCost and entering is computed from that cache. The cache
 * is filled from const methods, so even reading is not for two threads at once.
 */
#include "platform/layout/SolverObjective.h"

#include <algorithm>
#include <cmath>

namespace plat::layout {

namespace {

using tolerance::kCostCancelled;
constexpr double kRemnantRelative = tolerance::kRemnant;

}  // namespace

// Finds the level or makes it in its place, keeping the order heaviest first: with levels 100 and
// 10, a strength of 50 goes before 10. Strengths match only when exactly equal. A new level starts
// with no holder, and inserting it may move the others, so a Level reference must not be kept
// across this call.
SolverObjective::Level& SolverObjective::level(double strength) {
    auto it = std::find_if(levels_.begin(), levels_.end(), [&](const Level& l) { return l.strength <= strength; });
    if (it != levels_.end() && it->strength == strength) return *it;
    return *levels_.insert(it, Level{strength, 0, {}});
}

void SolverObjective::add(double strength, SolverSymbol symbol, double coefficient) {
    changed_ = true;
    Level& l = level(strength);
    l.row.add(symbol, coefficient);
    l.largest = -1;
}

void SolverObjective::add(double strength, const SolverRow& row, double factor) {
    changed_ = true;
    Level& l = level(strength);
    l.row.add(row, factor);
    l.largest = -1;
}

void SolverObjective::hold(double strength) { ++level(strength).count; }

void SolverObjective::release(double strength) {
    Level& l = level(strength);
    if (l.count > 0) --l.count;
    if (l.count == 0) prune();
}

// Drops every level without a holder, whatever its row contains, so terms added for a constraint
// survive only if hold was called for their strength before this runs. release comes here too when
// a count reaches 0.
void SolverObjective::prune() {
    changed_ = true;
    std::erase_if(levels_, [](const Level& l) { return l.count == 0; });
}

void SolverObjective::substitute(SolverSymbol symbol, const SolverRow& definition) {
    for (Level& l : levels_)
        if (l.row.substitute(symbol, definition)) {
            changed_ = true;
            l.largest = -1;
        }
}

void SolverObjective::erase(SolverSymbol symbol) {
    for (Level& l : levels_)
        if (l.row.cells.erase(symbol)) {
            changed_ = true;
            l.largest = -1;
        }
}

double SolverObjective::floor(const Level& l) {
    // A negative `largest` means unknown; the row is walked once and the result serves until the
    // next change to it.
    if (l.largest < 0) l.largest = l.row.largest();
    return SolverRow::kRounding * l.largest;
}

double SolverObjective::value() const {
    double sum = 0;
    for (const Level& l : levels_) sum += l.strength * l.row.constant;
    return sum;
}

// The magnitude lets callers see cancellation between levels: −1 at strength 10 and 10 at strength
// 1 sum to 0 with a magnitude of 20.
std::pair<double, double> SolverObjective::cost(SolverSymbol symbol) const {
    double sum = 0, magnitude = 0;
    for (const Level& l : levels_) {
        const SolverRow::Cell* cell = l.row.cells.find(symbol);
        if (!cell || std::fabs(cell->value) <= floor(l)) continue;
        sum += l.strength * cell->value;
        magnitude += l.strength * std::fabs(cell->value);
    }
    return {sum, magnitude};
}

double SolverObjective::reducedCost(SolverSymbol symbol) const {
    // With a single level nothing can cancel across levels, so its own rounding floor is the only
    // test.
    if (levels_.size() == 1) {
        const double cell = levels_.front().row.coefficientOf(symbol);
        return std::fabs(cell) <= floor(levels_.front()) ? 0.0 : levels_.front().strength * cell;
    }
    const auto [sum, magnitude] = cost(symbol);
    return std::fabs(sum) <= kCostCancelled * magnitude ? 0.0 : sum;
}

SolverSymbol SolverObjective::entering(const std::vector<SolverSymbol>& skipped, bool bland,
                                       SolverSymbol* variable) const {
    const auto skip = [&skipped](SolverSymbol symbol) {
        return !skipped.empty() && std::find(skipped.begin(), skipped.end(), symbol) != skipped.end();
    };
    SolverSymbol best = 0;
    double bestCost = 0, variableCost = 0;
    for (const Level& l : levels_) {
        const double least = -floor(l);
        for (const SolverRow::Cell& cell : l.row.cells) {
            const SolverSymbol symbol = cell.symbol;
            if (!restricted(symbol)) {
                if (!variable || kindOf(symbol) != kExternalSymbol || std::fabs(cell.value) <= -least || skip(symbol))
                    continue;
                const double cost = std::fabs(reducedCost(symbol));
                if (cost > variableCost || (cost > 0 && cost == variableCost && symbol < *variable)) {
                    *variable = symbol;
                    variableCost = cost;
                }
                continue;
            }
            // Only a negative term can make the sum negative.
            if (cell.value >= least || (bland && best && symbol >= best) || skip(symbol)) continue;
            double sum = l.strength * cell.value;
            if (levels_.size() > 1) {
                // The symbol may stand in several levels, so one negative cell is not enough: the
                // total over them all must be negative beyond cancellation. Meeting it again in a
                // lighter level gives the same total and changes nothing.
                const auto [total, magnitude] = cost(symbol);
                if (total >= -kCostCancelled * magnitude) continue;
                sum = total;
            }
            if (!best || (bland ? symbol < best : sum < bestCost || (sum == bestCost && symbol < best))) {
                best = symbol;
                bestCost = sum;
            }
        }
    }
    return best;
}

// A symbol that stands in no level counts as a remnant too. The comparison is with the row's
// recorded size, not its largest cell now.
bool SolverObjective::remnant(SolverSymbol symbol) const {
    for (const Level& l : levels_) {
        const SolverRow::Cell* cell = l.row.cells.find(symbol);
        if (cell && std::fabs(cell->value) > kRemnantRelative * l.row.size) return false;
    }
    return true;
}

// Unlike cost, this leaves out the floor test, so tiny cells of heavy levels weigh in. A symbol
// with no cells gives false.
bool SolverObjective::falls(SolverSymbol symbol) const {
    double sum = 0, magnitude = 0;
    for (const Level& l : levels_)
        if (const SolverRow::Cell* cell = l.row.cells.find(symbol)) {
            sum += l.strength * cell->value;
            magnitude += l.strength * std::fabs(cell->value);
        }
    return sum < -kCostCancelled * magnitude;
}

// Here one bound serves all levels, the largest strength × size among them, because a summed cost
// no longer tells which level it came from.
bool SolverObjective::remnant(double cost) const {
    double size = 0;
    for (const Level& l : levels_) size = std::max(size, l.strength * l.row.size);
    return std::fabs(cost) <= kRemnantRelative * size;
}

}  // namespace plat::layout
