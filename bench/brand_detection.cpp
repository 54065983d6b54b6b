// Brand detection on the keystroke path and loading of the default BIN-range file.
//   cmake -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON ... && bench/bench_brand_detection
#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::string defaultFileText() {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
    if (!in) throw std::runtime_error("no default BIN-range file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const vemo::BinRangeFileBrandDetector& detector() {
    static const vemo::BinRangeFileBrandDetector shared(*vemo::BinRangeTree::fromJsonText(defaultFileText()));
    return shared;
}

// A DNA brand list of five names, as the payment description would pass it.
const std::vector<std::string> kDna = {"CB", "VISA", "MASTERCARD", "AMEX", "DEFAULT"};

void detectInto(benchmark::State& state, std::string number) {
    const auto& d = detector();
    std::vector<vemo::BrandEntry> out;
    for (auto _ : state) {
        d.detectInto(number, kDna, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void detectReturning(benchmark::State& state, std::string number) {
    const auto& d = detector();
    for (auto _ : state) {
        auto result = d.detect(number, kDna);
        benchmark::DoNotOptimize(result.data());
    }
}

BENCHMARK_CAPTURE(detectInto, visa16, std::string("4000120000000016"));
BENCHMARK_CAPTURE(detectInto, cobadged16, std::string("4970120000000012"));
BENCHMARK_CAPTURE(detectInto, maestro19, std::string("6759120000000000018"));
BENCHMARK_CAPTURE(detectInto, unknown19, std::string("9999999999999999999"));
BENCHMARK_CAPTURE(detectReturning, visa16, std::string("4000120000000016"));
BENCHMARK_CAPTURE(detectReturning, maestro19, std::string("6759120000000000018"));

void loadDefaultFile(benchmark::State& state) {
    for (auto _ : state) {
        auto tree = vemo::BinRangeTree::fromJsonText(defaultFileText());
        benchmark::DoNotOptimize(tree->nodeCount());
    }
}
BENCHMARK(loadDefaultFile)->Unit(benchmark::kMicrosecond);

}  // namespace
