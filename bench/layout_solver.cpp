// The display's simplex solver alone (no window, no display needed), on work shaped like layouts:
//  - LayoutSlowestCall: a window of N views in a row or a column (tests/layout/LayoutProfiles.h:
//    fractions of widths, aspect ratios, margins of 0.5) under 400 steps of resizes, device
//    widths, margins changed, views removed and added, drags; every list replayed on a new solver.
//    The counter `slowest_ms` is the longest single solver call of the run (a frame is 16 ms),
//    `calls` the calls replayed; an iteration replays the lists of 8 seeds. Argument: N (25, 50,
//    100). LayoutSlowestCallInRows: the same with the N views dealt to four rows (or columns),
//    each in a box, the boxes stacked the other way (N 100: rows of 25, as screens stack them).
//  - RequiredInLongList: a column of N/2 views (N required constraints: each view's top at its
//    place, each height 44), one of the tops' taken out and added again, a different one each time
//    (what moving one row of a long list costs). Argument: N (1,000 and 10,000).
//    RequiredInChainedList: the same with each top 0.5 below the bottom of the one above (N 1,000).
//   build-rel/bench/bench_layout_solver --benchmark_repetitions=5
// Figures (-O2 -g -DNDEBUG, CPU time, 2 rounds' medians of 3 repetitions on a core kept for the
// benchmark while soaks ran on the other seven; 18 Dec 2026; the machine's timings move by up to 2x
// from one round to the next): this (87f4910, alike with 24940f5's solver run in turn with it);
// b76f537, run in turn with 24940f5's, in brackets:
//  - RequiredInLongList: 0.62-0.69 [16] us at 1,000; 1.8-2.1 [218] us at 10,000;
//  - RequiredInChainedList: 2.0-2.1 [28] ms at 1,000;
//  - LayoutSlowestCall, the slowest call: 2-4 ms at 25 views, 8-11 at 50 and 61-67 at 100 (50-57
//    with one soak beside it), a run of the 8 lists 0.5, 1.9 and 11-12 s; b76f537 does not end the
//    25 views' run in ten minutes, and before 06b7195 one call at 50 views took 271 s.
//    LayoutSlowestCallInRows at 100 views: 14-17 ms; the lists of seeds 9-16 hold a call of 28 ms
//    (an edit removed: 6 pivots over 1,145 rows).
// Rows keep their cells sorted by symbol (a substitution is one merge into presized storage) and a
// symbol's column is exactly the rows it stands in; a row with nothing to solve for enters by the
// dual simplex from the basis as it is, the row furthest below 0 per unit of its length leaving
// first. What is left at 100 views is the cost of each pivot on rows of hundreds of cells (20-90 of
// them in the slowest calls): in one row the tableau holds 1,100-1,200 rows and up to some 780,000
// cells, and a pivot merges into nearly all of them (one alone 20 ms). The rows are that long
// because each link of the row of views that holds (a required equality's dummy, a soft one's pair
// of errors) is a column in every row after it: in the densest states 158 dummies and 282 errors
// stand in all 1,097 rows, where the same lists at other steps take 35,000 cells in all. A frame
// there needs the basis kept factored (a revised simplex), not a tableau's rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "platform/layout/SimplexSolver.h"
#include "tests/layout/LayoutProfiles.h"

namespace {

using plat::layout::SimplexSolver;
using plat::ui::Relation;
namespace script = vemo::test::solver_script;

// Replays `ops` on a new solver; returns the longest call in seconds.
double replay(const std::vector<script::Op>& ops, size_t* calls) {
    SimplexSolver solver;
    std::map<int, SimplexSolver::Variable> variables;
    struct Placed {
        SimplexSolver::Constraint id;
        std::vector<int> names;  // the variables it names
    };
    std::map<int, Placed> constraints;
    double slowest = 0;
    std::vector<SimplexSolver::Term> terms;
    for (const script::Op& op : ops) {
        // Names already gone (a view removed with its variables) are skipped as the test's replay does.
        if (op.kind == script::Op::add) {
            terms.clear();
            bool named = true;
            for (const auto& [variable, coefficient] : op.terms) {
                auto it = variables.find(variable);
                if (it == variables.end())
                    named = false;
                else
                    terms.push_back({it->second, coefficient});
            }
            if (!named) continue;
        } else if (op.kind != script::Op::variable) {
            const bool constraint = op.kind == script::Op::remove || op.kind == script::Op::setConstant;
            if (constraint ? !constraints.count(op.name) : !variables.count(op.name)) continue;
        }
        const auto started = std::chrono::steady_clock::now();
        switch (op.kind) {
        case script::Op::variable: variables[op.name] = solver.newVariable(); break;
        case script::Op::add: constraints[op.name].id = solver.add(terms, op.constant, op.relation, op.strength); break;
        case script::Op::remove:
            solver.remove(constraints[op.name].id);
            constraints.erase(op.name);
            break;
        case script::Op::setConstant: solver.setConstant(constraints[op.name].id, op.constant); break;
        case script::Op::edit: solver.addEdit(variables[op.name], op.strength, op.constant); break;
        case script::Op::suggest: solver.suggest(variables[op.name], op.constant); break;
        case script::Op::removeEdit: solver.removeEdit(variables[op.name]); break;
        case script::Op::removeVariable:
            solver.removeVariable(variables[op.name]);
            variables.erase(op.name);
            break;
        }
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        ++*calls;
        // The constraints a removed variable took with it, as the solver forgets them.
        if (op.kind == script::Op::add)
            for (const auto& term : op.terms) constraints[op.name].names.push_back(term.first);
        if (op.kind == script::Op::removeVariable)
            std::erase_if(constraints, [&](const auto& entry) {
                const auto& names = entry.second.names;
                return std::find(names.begin(), names.end(), op.name) != names.end();
            });
    }
    benchmark::DoNotOptimize(solver.rowCount());
    return slowest;
}

void slowestCall(benchmark::State& state, size_t groups) {
    const size_t views = size_t(state.range(0));
    std::vector<std::vector<script::Op>> lists;
    for (uint64_t seed = 1; seed <= 8; ++seed)
        lists.push_back(script::layoutOps(seed, {views, views, 400, 400, 0, groups}));
    double slowest = 0;
    size_t calls = 0;
    for (auto _ : state)
        for (const auto& ops : lists) slowest = std::max(slowest, replay(ops, &calls));
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["calls"] = double(calls);
}
void LayoutSlowestCall(benchmark::State& state) { slowestCall(state, 1); }
void LayoutSlowestCallInRows(benchmark::State& state) { slowestCall(state, 4); }
BENCHMARK(LayoutSlowestCall)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutSlowestCallInRows)->Arg(100)->Unit(benchmark::kMillisecond);

// N required constraints for N/2 views in a column, each 44 high (required); each top either at its
// place (N/2 lone rows) or, chained, 0.5 below the bottom of the one above. One of the tops' is taken
// out and added again, a different one each time.
void removeAndAddRequired(benchmark::State& state, bool chained) {
    const size_t count = size_t(state.range(0)) / 2;
    SimplexSolver solver;
    std::vector<SimplexSolver::Variable> tops, heights;
    for (size_t i = 0; i < count; ++i) {
        tops.push_back(solver.newVariable());
        heights.push_back(solver.newVariable());
    }
    const auto top = [&](size_t i) -> SimplexSolver::Constraint {
        if (i == 0 || !chained)
            return solver.add({{tops[i], 1}}, -0.5 - 44.5 * double(i), Relation::equal, SimplexSolver::kRequired);
        return solver.add({{tops[i], 1}, {tops[i - 1], -1}, {heights[i - 1], -1}}, -0.5, Relation::equal,
                          SimplexSolver::kRequired);
    };
    std::vector<SimplexSolver::Constraint> placed;
    for (size_t i = 0; i < count; ++i) {
        placed.push_back(top(i));
        solver.add({{heights[i], 1}}, -44, Relation::equal, SimplexSolver::kRequired);
    }
    size_t turn = 0;
    for (auto _ : state) {
        const size_t i = 1 + (turn++ * 7919) % (count - 1);
        solver.remove(placed[i]);
        placed[i] = top(i);
        benchmark::DoNotOptimize(solver.value(tops[count - 1]));
    }
    if (solver.exhausted()) state.SkipWithError("an optimization was cut short");
}

void RequiredInLongList(benchmark::State& state) { removeAndAddRequired(state, false); }
BENCHMARK(RequiredInLongList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Chained, every top below depends on the one taken out (the tableau's rows grow with the list:
// 10,000 would be quadratic in both solvers, beyond a benchmark's time).
void RequiredInChainedList(benchmark::State& state) { removeAndAddRequired(state, true); }
BENCHMARK(RequiredInChainedList)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
