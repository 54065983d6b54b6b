#pragma once
// Turns the readable BIN-range table (ranges.txt) into the BIN-range tree file that the library's
// detector reads: {"ranges": <digit tree>, "values": {"<id>": "BRAND|BRAND", ...}}.
// Header-only so that the command-line tool and the tests share the one implementation.
//
// Table lines: "<prefix or first-last> <brands> [# note]"; blank lines and "#" lines are skipped.
// The longest matching prefix decides, so the generator pushes a shorter entry's brands down into
// every digit a longer entry leaves free: in the tree a node is either a leaf ({"t": id}) or an
// inner node of digit members, never both. Brand sets get ids in order of first appearance.
// Errors (bad line, unequal range ends, first > last, a prefix claimed twice) throw
// std::runtime_error naming the line.

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace binrange {

struct RangeEntry {
    std::string first;  // digits
    std::string last;  // digits, same length as `first`
    std::string brands;  // "CB|VISA"
    int line = 0;
};

inline bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

inline std::vector<RangeEntry> parseRangesTable(std::string_view text) {
    std::vector<RangeEntry> entries;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream fields(raw);
        std::string range, brands, extra;
        if (!(fields >> range)) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
        };
        if (!(fields >> brands)) fail("no brands");
        if (fields >> extra) fail("unexpected text \"" + extra + "\"");
        RangeEntry entry;
        entry.line = lineNumber;
        entry.brands = brands;
        auto dash = range.find('-');
        entry.first = range.substr(0, dash);
        entry.last = dash == std::string::npos ? entry.first : range.substr(dash + 1);
        if (!allDigits(entry.first) || !allDigits(entry.last)) fail("bad prefix \"" + range + "\"");
        if (entry.first.size() != entry.last.size()) fail("range ends of unequal length");
        if (entry.first > entry.last) fail("range first > last");
        for (std::string_view name : {std::string_view(brands)}) {
            std::size_t start = 0;
            while (true) {
                auto bar = name.find('|', start);
                if (name.substr(start, bar - start).empty()) fail("empty brand name");
                if (bar == std::string_view::npos) break;
                start = bar + 1;
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The fewest prefixes that cover every number of first.size() digits from first to last.
inline void coverRange(const std::string& first, const std::string& last, const std::string& prefix,
                       std::vector<std::string>& out) {
    const std::size_t length = first.size();
    std::string low = prefix + std::string(length - prefix.size(), '0');
    std::string high = prefix + std::string(length - prefix.size(), '9');
    if (high < first || low > last) return;
    if (low >= first && high <= last) {
        out.push_back(prefix);
        return;
    }
    for (char d = '0'; d <= '9'; ++d) coverRange(first, last, prefix + d, out);
}

inline std::vector<std::string> expandRange(const RangeEntry& entry) {
    std::vector<std::string> out;
    coverRange(entry.first, entry.last, "", out);
    return out;
}

// Reference lookup straight from the table (longest prefix wins); used to check the tree.
inline std::optional<std::string> lookup(const std::vector<RangeEntry>& entries, std::string_view number) {
    std::optional<std::string> best;
    std::size_t bestLength = 0;
    for (const auto& e : entries) {
        const std::size_t n = e.first.size();
        if (number.size() < n || n <= bestLength) continue;
        std::string_view head = number.substr(0, n);
        if (!allDigits(head)) continue;
        if (head >= e.first && head <= e.last) {
            best = e.brands;
            bestLength = n;
        }
    }
    return best;
}

namespace detail {
struct Node {
    std::optional<std::string> brands;
    int line = 0;
    std::array<std::unique_ptr<Node>, 10> children;
    bool hasChildren() const {
        for (const auto& c : children)
            if (c) return true;
        return false;
    }
};
}  // namespace detail

inline nlohmann::json generate(const std::vector<RangeEntry>& entries) {
    detail::Node root;
    std::vector<std::string> sets;  // brand sets in order of first appearance; id = index + 1
    std::map<std::string, int> ids;
    for (const auto& e : entries) {
        if (!ids.count(e.brands)) {
            sets.push_back(e.brands);
            ids[e.brands] = static_cast<int>(sets.size());
        }
        for (const auto& prefix : expandRange(e)) {
            detail::Node* node = &root;
            for (char c : prefix) {
                auto& child = node->children[static_cast<std::size_t>(c - '0')];
                if (!child) child = std::make_unique<detail::Node>();
                node = child.get();
            }
            if (node->brands)
                throw std::runtime_error("line " + std::to_string(e.line) + ": prefix " + prefix +
                                         " already claimed by line " + std::to_string(node->line));
            node->brands = e.brands;
            node->line = e.line;
        }
    }

    // Emits the node under an inherited brand set; nullopt when nothing lies below it.
    auto leaf = [&](const std::string& brands) { return nlohmann::json{{"t", ids.at(brands)}}; };
    std::function<std::optional<nlohmann::json>(const detail::Node&, const std::optional<std::string>&)> emit;
    emit = [&](const detail::Node& node, const std::optional<std::string>& inherited) -> std::optional<nlohmann::json> {
        const auto& brands = node.brands ? node.brands : inherited;
        if (!node.hasChildren()) {
            if (!brands) return std::nullopt;
            return leaf(*brands);
        }
        nlohmann::json inner = nlohmann::json::object();
        for (int d = 0; d < 10; ++d) {
            std::optional<nlohmann::json> child;
            if (node.children[static_cast<std::size_t>(d)])
                child = emit(*node.children[static_cast<std::size_t>(d)], brands);
            else if (brands)
                child = leaf(*brands);
            if (child) inner[std::string(1, static_cast<char>('0' + d))] = std::move(*child);
        }
        // Ten equal leaves are one leaf.
        if (inner.size() == 10) {
            const auto& first = inner["0"];
            bool same = first.contains("t");
            for (auto& [key, value] : inner.items()) same = same && value == first;
            if (same) return nlohmann::json(first);
        }
        if (inner.empty()) return std::nullopt;
        return inner;
    };

    nlohmann::json ranges = nlohmann::json::object();
    for (int d = 0; d < 10; ++d) {
        if (!root.children[static_cast<std::size_t>(d)]) continue;
        if (auto child = emit(*root.children[static_cast<std::size_t>(d)], std::nullopt))
            ranges[std::string(1, static_cast<char>('0' + d))] = std::move(*child);
    }
    nlohmann::json values = nlohmann::json::object();
    for (std::size_t i = 0; i < sets.size(); ++i) values[std::to_string(i + 1)] = sets[i];
    return nlohmann::json{{"ranges", std::move(ranges)}, {"values", std::move(values)}};
}

// The file's text: compact JSON and a final line break.
inline std::string generateText(std::string_view table) { return generate(parseRangesTable(table)).dump() + "\n"; }

}  // namespace binrange
