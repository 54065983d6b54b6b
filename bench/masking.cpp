// Card-number masking (maskCardNumbers) on the worst texts of a megabyte known: digits in small
// groups, each join one that the rule reads, so that the whole text is one chain and every stretch
// of 12 to 19 digits must be looked at in every reading of it. The texts are drawn from a fixed
// seed; each benchmark masks one text once per iteration.
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_masking && build-rel/bench/bench_masking
#include "sdk/Util/CardNumberMasking.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kTextBytes = 1 << 20;

// Digit groups of `sizes` (drawn in turn or at random) joined by `joins`, until a megabyte.
std::string drawn(const std::vector<size_t>& sizes, const std::vector<std::string_view>& joins, bool atRandom) {
    std::mt19937 random(20260115);
    std::string text;
    text.reserve(kTextBytes + 64);
    for (size_t i = 0; text.size() < kTextBytes; ++i) {
        const size_t size = sizes[atRandom ? random() % sizes.size() : i % sizes.size()];
        for (size_t d = 0; d < size; ++d) text.push_back(static_cast<char>('0' + random() % 10));
        text.append(joins[atRandom ? random() % joins.size() : i % joins.size()]);
    }
    return text;
}

void mask(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(vemo::maskCardNumbers(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Single digits between line breaks.
void DigitsOnLines(benchmark::State& state) {
    static const std::string text = drawn({1}, {"\n"}, false);
    mask(state, text);
}

// Single digits joined by a line break, a space and a dash in turn.
void DigitsLineSpaceDash(benchmark::State& state) {
    static const std::string text = drawn({1}, {"\n", " ", "-"}, false);
    mask(state, text);
}

// Pairs joined by spaces, as a card number written in pairs.
void Pairs(benchmark::State& state) {
    static const std::string text = drawn({2}, {" "}, false);
    mask(state, text);
}

// Single digits and pairs joined at random by spaces and line breaks.
void DigitsAndPairsSpacesLines(benchmark::State& state) {
    static const std::string text = drawn({1, 2}, {" ", "\n"}, true);
    mask(state, text);
}

// The same with line breaks and an indent, and spaces of several widths.
void DigitsAndPairsIndentedLines(benchmark::State& state) {
    static const std::string text = drawn({1, 2}, {" ", "  ", "\n", "\n    ", " \n  "}, true);
    mask(state, text);
}

// Single digits and pairs joined at random by JSON escapes, one level and two.
void DigitsAndPairsEscapedLines(benchmark::State& state) {
    static const std::string text = drawn({1, 2}, {" ", "\\n", "\\\\n", "\\r\\n\\t"}, true);
    mask(state, text);
}

// Fours as a pretty-printed JSON list of texts.
void FoursPrettyPrinted(benchmark::State& state) {
    static const std::string text = "[\n    \"" + drawn({4}, {"\",\n    \""}, false) + "0\"\n]";
    mask(state, text);
}

// Groups of one to four digits joined at random by the joins writers make.
void GroupsWritersJoins(benchmark::State& state) {
    static const std::string text =
        drawn({1, 2, 3, 4}, {" ", "-", ".", ", ", "\", \"", "    ", "\n  ", "\u200b", "%C2%A0"}, true);
    mask(state, text);
}

BENCHMARK(DigitsOnLines)->Unit(benchmark::kMillisecond);
BENCHMARK(DigitsLineSpaceDash)->Unit(benchmark::kMillisecond);
BENCHMARK(Pairs)->Unit(benchmark::kMillisecond);
BENCHMARK(DigitsAndPairsSpacesLines)->Unit(benchmark::kMillisecond);
BENCHMARK(DigitsAndPairsIndentedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(DigitsAndPairsEscapedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(FoursPrettyPrinted)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupsWritersJoins)->Unit(benchmark::kMillisecond);

}  // namespace
