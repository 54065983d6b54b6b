// Brand detection on the keystroke path and loading of the default BIN-range file, each side by
// side with its floor in the same run: the bare walk of the same tree, and a plain JSON parse of
// the same bytes.
//   cmake -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON ... && bench/bench_brand_detection
// The "allocs" counter is heap allocations per iteration.
#include "bench/AllocationCounter.h"
#include "platform/foundation/Json.h"
#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

const std::string& defaultFileText() {
    static const std::string text = [] {
        std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
        if (!in) throw std::runtime_error("no default BIN-range file");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return text;
}

const vemo::BinRangeFileBrandDetector& detector() {
    static const vemo::BinRangeFileBrandDetector shared(*vemo::BinRangeTree::fromJsonText(defaultFileText()));
    return shared;
}

// The DNA brand list of a payment description with five cards, DEFAULT last.
const std::vector<std::string> kDna = {"CB", "VISA", "MASTERCARD", "MAESTRO", "AMEX", "DEFAULT"};

void countAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(vemo::bench::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// Every prefix of the number, as the field holds it after each keystroke.
std::vector<std::string_view> prefixesOf(const std::string& number) {
    std::vector<std::string_view> prefixes;
    for (std::size_t n = 1; n <= number.size(); ++n) prefixes.push_back(std::string_view(number).substr(0, n));
    return prefixes;
}

// Runs `detect` on every prefix of the number, as the field holds it after each keystroke.
template <typename Detect> void everyPrefix(benchmark::State& state, const std::string& number, Detect&& detect) {
    const auto prefixes = prefixesOf(number);
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        for (auto prefix : prefixes) detect(prefix);
    }
    countAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(prefixes.size()));
}

// The DNA brand list as a payment form prepares it once, when it is built (see PANRenderer).
const vemo::BrandFilter& dnaFilter() {
    static const vemo::BrandFilter filter = detector().prepare(kDna);
    return filter;
}

// Reference: the bare walk of the same tree.
void bareWalk(benchmark::State& state, const std::string& number) {
    const auto& tree = detector().tree();
    everyPrefix(state, number, [&](std::string_view prefix) { benchmark::DoNotOptimize(tree.lookup(prefix)); });
}

// Detection with the DNA filter and order into the caller's list.
void detectInto(benchmark::State& state, const std::string& number) {
    const auto& d = detector();
    const auto& filter = dnaFilter();
    vemo::BrandList out;
    everyPrefix(state, number, [&](std::string_view prefix) {
        d.detectInto(prefix, filter, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// The same through the detector protocol, as the card-number field calls it (a virtual call).
void detectIntoViaProtocol(benchmark::State& state, const std::string& number) {
    const vemo::BrandDetectorProtocol* d = &detector();
    benchmark::DoNotOptimize(d);  // the caller does not know which detector it holds
    const auto& filter = dnaFilter();
    vemo::BrandList out;
    everyPrefix(state, number, [&](std::string_view prefix) {
        d->detectInto(prefix, filter, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// The same, each result returned as a new list.
void detectReturning(benchmark::State& state, const std::string& number) {
    const auto& d = detector();
    const auto& filter = dnaFilter();
    everyPrefix(state, number, [&](std::string_view prefix) {
        auto result = d.detect(prefix, filter);
        benchmark::DoNotOptimize(result.data());
    });
}

// The card-number field's form: the result copied into the field's vector of entries, which
// keeps its storage from one keystroke to the next.
void detectIntoEntries(benchmark::State& state, const std::string& number) {
    const auto& d = detector();
    const auto& filter = dnaFilter();
    std::vector<vemo::BrandEntry> out;
    d.detectInto(number, filter, out);  // warm: the vector holds its entries
    everyPrefix(state, number, [&](std::string_view prefix) {
        d.detectInto(prefix, filter, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// The DNA brand list given as plain names on every call (compared as text).
void detectPlainList(benchmark::State& state, const std::string& number) {
    const auto& d = detector();
    everyPrefix(state, number, [&](std::string_view prefix) {
        auto result = d.detect(prefix, kDna);
        benchmark::DoNotOptimize(result.data());
    });
}

#define VEMO_DETECTION_BENCHMARKS(name, number)                          \
    BENCHMARK_CAPTURE(bareWalk, name, std::string(number));              \
    BENCHMARK_CAPTURE(detectInto, name, std::string(number));            \
    BENCHMARK_CAPTURE(detectReturning, name, std::string(number));       \
    BENCHMARK_CAPTURE(detectIntoViaProtocol, name, std::string(number)); \
    BENCHMARK_CAPTURE(detectIntoEntries, name, std::string(number));     \
    BENCHMARK_CAPTURE(detectPlainList, name, std::string(number));

VEMO_DETECTION_BENCHMARKS(visa16, "4000120000000016")
VEMO_DETECTION_BENCHMARKS(cobadged16, "4970120000000012")
VEMO_DETECTION_BENCHMARKS(maestro19, "6759120000000000018")
VEMO_DETECTION_BENCHMARKS(elo16, "6362970000457013")
VEMO_DETECTION_BENCHMARKS(unknown19, "9999999999999999999")

// Loading the default file from its bytes (as read from disk).
void loadDefaultFile(benchmark::State& state) {
    const auto& text = defaultFileText();
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto tree = vemo::BinRangeTree::fromJsonText(text);
        benchmark::DoNotOptimize(tree->nodeCount());
    }
    countAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(loadDefaultFile)->Unit(benchmark::kMicrosecond);

// Reference: a plain JSON parse of the same bytes, into the platform's values.
void plainJsonParse(benchmark::State& state) {
    const auto& text = defaultFileText();
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto parsed = plat::parseJson(std::string_view(text));
        benchmark::DoNotOptimize(parsed->kind());
    }
    countAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(plainJsonParse)->Unit(benchmark::kMicrosecond);

// Reference: the same parse into nlohmann-json's own tree (the library writes JSON with it).
void plainJsonParseTree(benchmark::State& state) {
    const auto& text = defaultFileText();
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed.size());
    }
    countAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(plainJsonParseTree)->Unit(benchmark::kMicrosecond);

}  // namespace
