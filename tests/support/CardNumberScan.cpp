#include "tests/support/CardNumberScan.h"

#include <regex>

namespace vemo::test {

// Out of line: the regular expression's code is built once, not in every test that checks a log.
bool holdsCardNumber(const std::string& text) {
    static const std::regex run("[0-9](?:[ ./-]?[0-9]){11,18}");
    return std::regex_search(text, run);
}

}  // namespace vemo::test
