// The display's simplex solver on the six real screen sets of tests/fixtures/toolkit-sets (the sets
// the toolkit's solver failed on, 100-200 views and 500-1000 constraints each), on the solver alone
// (no window, no display needed):
//  - SolverSetBuild: a new solver, every view's four variables and every constraint added in the
//    order the set was handed over, solved (what showing such a screen costs the solver);
//  - SolverSetTakeDown: the same set taken out as the display takes a screen down: every
//    constraint removed, then every view's variables (timed: the taking down alone);
//  - SolverSetChangeConstant: one constraint's constant changed in place and the set solved again,
//    the non-required constraints in turn (argument 0: what a frame that moved or a label that
//    grew costs) or the required ones (argument 1: taken out and added again).
// The set is the benchmark's argument's file (its index in kSets, in the name's label).
//   build-rel/bench/bench_display_solver_sets --benchmark_repetitions=5
// Figures (RelWithDebInfo, CPU time, the median of 3 rounds' medians of 3 repetitions on a core
// kept for the benchmark, the solvers of 06b7195, 8e82b6c^ and b76f537 built in trees of their own
// with this source and run in turn with this one; the other 7 cores busy with a full check and
// soaks; 17 Dec 2026), per set in the order of kSets (486, 744, 744, 893, 851, 851 constraints),
// this (06b7195; 8e82b6c^):
//  - build: 2.3 (1.8; 2.9), 4.3 (4.3; 7.4), 4.8 (7.4; 9.1), 6.4 (6.3; 10.9), 6.1 (5.1; 9.3), 6.0
//    (6.5; 10.4) ms;
//  - take down: 2.0 (1.4; 3.1), 4.8 (3.8; 8.4), 4.5 (3.9; 7.9), 6.5 (5.4; 12.5), 6.2 (5.0; 10.7),
//    6.0 (4.2; 10.0) ms;
//  - change a constant, non-required: 0.4 (0.5; 2.4), 0.5 (1.0; 4.6), 0.7 (0.9; 4.5), 0.9 (1.4;
//    5.5), 0.8 (1.2; 5.3), 0.9 (1.2; 5.4) us; required (out and in again): 15 (72; 70), 25 (119;
//    133), 27 (183; 139), 30 (141; 131), 27 (129; 136), 28 (190; 152) us.
// A pivot visits only the rows that hold its entering symbol (the tableau's columns); that pays
// for the rounding checks, the per-strength objective and the primal pass after a dual one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/layout/LinearMapping.h"
#include "platform/layout/SimplexSolver.h"
#include "tests/support/display/ConstraintSet.h"

namespace {

using plat::layout::SimplexSolver;
using vemo::test::ConstraintSet;

const char* const kSets[] = {
    "help-brand-tablet-en.txt",        "help-security-code-phone-fr.txt", "help-security-code-tablet-es.txt",
    "installments-open-tablet-en.txt", "list-open-phone-en.txt",          "list-open-tablet-en.txt",
};

const ConstraintSet* setAt(benchmark::State& state) {
    static std::vector<std::optional<ConstraintSet>> sets(std::size(kSets));
    const size_t index = size_t(state.range(0));
    if (!sets[index]) {
        std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/toolkit-sets/" + kSets[index]);
        std::stringstream text;
        text << in.rdbuf();
        sets[index] = ConstraintSet::read(text.str());
    }
    state.SetLabel(kSets[index]);
    return sets[index] ? &*sets[index] : nullptr;
}

// One set in one solver, as the display holds it.
struct Installed {
    SimplexSolver solver;
    ConstraintSet::Mapping mapping;
    std::vector<SimplexSolver::Constraint> ids;

    explicit Installed(const ConstraintSet& set) : mapping(set, solver) {
        for (const auto& c : set.constraints) {
            const auto linear = mapping.linear(c);
            ids.push_back(linear ? plat::layout::addTo(solver, *linear) : 0);
        }
    }
    SimplexSolver::Variable first() const { return mapping.frames()[0].left; }
    void takeDown() {
        for (auto id : ids) solver.remove(id);
        for (const auto& frame : mapping.frames())
            for (auto variable : {frame.left, frame.top, frame.width, frame.height}) solver.removeVariable(variable);
    }
};

void SolverSetBuild(benchmark::State& state) {
    const ConstraintSet* set = setAt(state);
    if (!set) return state.SkipWithError("the set could not be read");
    for (auto _ : state) {
        Installed installed(*set);
        benchmark::DoNotOptimize(installed.solver.value(installed.first()));
    }
    state.counters["constraints"] = double(set->constraints.size());
    state.counters["views"] = double(set->views.size());
}

void SolverSetTakeDown(benchmark::State& state) {
    const ConstraintSet* set = setAt(state);
    if (!set) return state.SkipWithError("the set could not be read");
    for (auto _ : state) {
        state.PauseTiming();
        Installed installed(*set);
        state.ResumeTiming();
        installed.takeDown();
        benchmark::DoNotOptimize(installed.solver.rowCount());
        state.PauseTiming();
        if (installed.solver.constraintCount() != 0 || installed.solver.variableCount() != 0)
            state.SkipWithError("the solver kept part of the set");
        state.ResumeTiming();
    }
}

void SolverSetChangeConstant(benchmark::State& state) {
    const ConstraintSet* set = setAt(state);
    if (!set) return state.SkipWithError("the set could not be read");
    const bool required = state.range(1) == 1;
    Installed installed(*set);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < set->constraints.size(); ++i)
        if ((set->constraints[i].priority >= 1000) == required) chosen.push_back(i);
    if (chosen.empty()) return state.SkipWithError("no such constraint in the set");
    size_t next = 0;
    double step = 1;
    for (auto _ : state) {
        const size_t index = chosen[next];
        const auto linear = installed.mapping.linear(set->constraints[index]);
        // Up by a point, then back at the next round through the set.
        if (!linear || !installed.solver.setConstant(installed.ids[index], linear->constant - step))
            return state.SkipWithError("the constant could not be changed");
        benchmark::DoNotOptimize(installed.solver.value(installed.first()));
        if (++next == chosen.size()) {
            next = 0;
            step = step == 1 ? 0 : 1;
        }
    }
    if (installed.solver.exhausted() != 0) state.SkipWithError("an optimization was cut short");
}

void eachSet(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(std::size(kSets)); ++i) b->Arg(i);
}
void eachSetBothStrengths(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(std::size(kSets)); ++i) b->Args({i, 0})->Args({i, 1});
}

BENCHMARK(SolverSetBuild)->Apply(eachSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolverSetTakeDown)->Apply(eachSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolverSetChangeConstant)->Apply(eachSetBothStrengths)->Unit(benchmark::kMicrosecond);

}  // namespace
