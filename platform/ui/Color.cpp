/*
 * Turns hex colour text into components, and looks up named colours in a JSON resource whose
 * values go through the same parser. Either path returns nothing as soon as a step fails.
 */
#include "platform/ui/Color.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"

namespace plat::ui {

std::optional<Color> Color::fromHex(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the seven-character form, which fills only the first three parts,
    // gives an opaque colour.
    double parts[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                    : -1;
            if (digit < 0) return std::nullopt;
            // Two digits build one byte: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
            // 0.502.
            value = value * 16 + digit;
        }
        parts[k] = value / 255.0;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<Color> Color::named(const std::string& name, const Bundle& main) {
    auto path = main.resourceFile("", "Colors", "json");
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    auto tree = parseJson(Bytes(text.begin(), text.end()));
    if (!tree) return std::nullopt;
    // The top level has to be an object, and the entry found in it a string.
    auto dict = tree->as<Dict>();
    if (!dict) return std::nullopt;
    auto it = dict->find(name);
    if (it == dict->end()) return std::nullopt;
    auto hex = it->second.as<std::string>();
    return hex ? fromHex(*hex) : std::nullopt;
}

}  // namespace plat::ui
