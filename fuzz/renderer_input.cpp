// Fuzzes what the field renderers read from user text and from the payment description: the input
// mask (both walks, any pattern, then a change of pattern) and the installment entries (keys and
// entry texts). Checks the mask's promises: never more characters than the pattern, well-formed
// UTF-8 out of well-formed UTF-8 in, and entries in ascending key order.
#include "platform/foundation/Utf.h"
#include "sdk/Engine/PaymentForm/Renderer/InstallmentEntry.h"
#include "sdk/Util/XWCustomMask.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

void fuzzMask(std::string_view pattern, std::string_view text, bool mixed, std::string_view nextPattern) {
    vemo::XWCustomMask mask;
    mask.setFormattingPattern(std::string(pattern));
    const std::string out = mixed ? mask.formatStringMixed(text) : mask.formatString(text);
    const bool wellFormed = plat::isValidUtf8(pattern) && plat::isValidUtf8(text);
    if (!pattern.empty() && wellFormed && plat::graphemeCount(out) > plat::graphemeCount(pattern)) std::abort();
    if (wellFormed && !plat::isValidUtf8(out)) std::abort();
    if (!mask.finalText) std::abort();
    mask.setFormattingPattern(std::string(nextPattern));
    if (!mask.finalText) std::abort();
}

void fuzzInstallments(std::string_view data) {
    // "key=text" lines.
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos) end = data.size();
        const std::string_view line = data.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
        start = end + 1;
    }
    const auto list = vemo::InstallmentEntry::parseAll(values);
    for (size_t i = 1; i < list.entries.size(); ++i) {
        if (list.entries[i - 1].key >= list.entries[i].key) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        fuzzInstallments(input);
        return 0;
    }
    // pattern \0 text \0 next pattern
    const size_t first = input.find('\0');
    const std::string_view pattern = input.substr(0, first);
    std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
    const size_t second = rest.find('\0');
    const std::string_view text = rest.substr(0, second);
    const std::string_view next = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
    fuzzMask(pattern, text, (data[0] & 2) != 0, next);
    return 0;
}
