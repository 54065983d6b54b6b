// Turning a createPayment answer into the DNA, side by side with a plain JSON parse of the same
// payment description (the floor the decode is measured against), in one run.
//   cmake -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON ... && bench/bench_description_decode
// The description: tests/fixtures/dna/five-cards.json (DEFAULT, 5 cards, 4 saved cards, 3 categories).
#include "bench/AllocationCounter.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Once.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "tests/support/FormTokenBuilder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The library reads its bundle from the source tree; nothing else of the environment is needed.
struct Setup {
    std::string description = readFixture("five-cards.json");
    std::string formToken = vemo::testing::FormTokenBuilder::build(description);
    std::string answer = vemo::testing::FormTokenBuilder::createPaymentAnswer(formToken);
    Setup() {
        auto env = std::make_shared<plat::Env>();
        env->sdkBundleDir = VEMO_BUNDLE_SOURCE_DIR;
        plat::Env::install(env);
    }
};

const Setup& setup() {
    static const Setup shared;
    return shared;
}

void countAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(vemo::bench::allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// The whole decode: the answer's formToken, its checks and payload, the DNA.
void decodeAnswer(benchmark::State& state) {
    const auto& s = setup();
    const vemo::DNAGenerator generator;
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto dna = generator.generate(generator.extractFormToken(s.answer));
        benchmark::DoNotOptimize(dna.get());
    }
    countAllocations(state, before);
}
BENCHMARK(decodeAnswer)->Unit(benchmark::kMicrosecond);

// The DNA from its JSON text alone.
void parseDescription(benchmark::State& state) {
    const auto& s = setup();
    const vemo::DNAGenerator generator;
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto dna = generator.buildDNA(s.description);
        benchmark::DoNotOptimize(dna.get());
    }
    countAllocations(state, before);
}
BENCHMARK(parseDescription)->Unit(benchmark::kMicrosecond);

// Reference: a plain JSON parse of the same description, into the platform's values (plat::parseJson).
void plainJsonParse(benchmark::State& state) {
    const auto& s = setup();
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto parsed = plat::parseJson(std::string_view(s.description));
        benchmark::DoNotOptimize(parsed->kind());
    }
    countAllocations(state, before);
}
BENCHMARK(plainJsonParse)->Unit(benchmark::kMicrosecond);

// Reference: the same parse into nlohmann-json's own tree (the library writes JSON with it).
void plainJsonParseTree(benchmark::State& state) {
    const auto& s = setup();
    const std::size_t before = vemo::bench::allocationCount();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(s.description);
        benchmark::DoNotOptimize(parsed.size());
    }
    countAllocations(state, before);
}
BENCHMARK(plainJsonParseTree)->Unit(benchmark::kMicrosecond);

}  // namespace
