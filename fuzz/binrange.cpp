// Fuzzes the BIN-range file reader and detection. Input: a BIN-range file text, then optionally a
// NUL byte followed by card numbers, one a line. Every number is detected against the fuzzed tree
// (with and without a DNA brand list) and against the shipped default tree.
#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

const vemo::BinRangeFileBrandDetector& defaultDetector() {
    static const vemo::BinRangeFileBrandDetector shared = [] {
        std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto tree = vemo::BinRangeTree::fromJsonText(text);
        return vemo::BinRangeFileBrandDetector(tree ? std::move(*tree) : vemo::BinRangeTree());
    }();
    return shared;
}

void check(const std::vector<vemo::BrandEntry>& result) {
    if (result.empty()) __builtin_trap();  // the BIN-range detector never answers empty
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view fileText = input.substr(0, split);
    const std::string_view numbers = split == std::string_view::npos ? fileText : input.substr(split + 1);

    auto tree = vemo::BinRangeTree::fromJsonText(fileText);
    const vemo::BinRangeFileBrandDetector detector(tree ? std::move(*tree) : vemo::BinRangeTree());
    static const std::vector<std::string> dna = {"VISA", "CB", "DEFAULT", "MIR", ""};
    std::vector<vemo::BrandEntry> out;

    std::size_t start = 0;
    while (start <= numbers.size()) {
        auto end = numbers.find('\n', start);
        if (end == std::string_view::npos) end = numbers.size();
        const auto number = numbers.substr(start, end - start);
        check(detector.detect(number, {}));
        detector.detectInto(number, dna, out);
        check(out);
        check(defaultDetector().detect(number, dna));
        start = end + 1;
    }
    return 0;
}
