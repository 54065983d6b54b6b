#pragma once
// Text helpers the players and the demo share for what they check and report: the digits of a text,
// and names joined into one line. Stateless.

#include <string>
#include <vector>

namespace vemo::test {

// The decimal digits of `text`, in order (a masked or grouped card number compares by them).
inline std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// `names` separated by ", "; `none` when there are none.
inline std::string joined(const std::vector<std::string>& names, const std::string& none = "none") {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? none : text;
}

}  // namespace vemo::test
