#include "sdk/Engine/PaymentForm/Detector/BinRangeTree.h"

#include "platform/foundation/Json.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"
#include "sdk/Model/Brand.h"

#include <map>

namespace vemo {

namespace {
const char* const kRangesKey = "ranges";
const char* const kValuesKey = "values";
const char* const kLeafKey = "t";
constexpr std::int64_t kUnknownIdentifier = -1;
}  // namespace

struct BinRangeTree::Builder {
    BinRangeTree& tree;
    std::map<std::string, std::string> values;  // id text -> brand names
    std::map<std::int64_t, int> setOfIdentifier;

    // The slot value for a leaf object.
    std::int32_t leaf(const plat::Any& t) {
        auto id = t.asInt();
        if (!id || *id == kUnknownIdentifier) return kNone;
        if (auto known = setOfIdentifier.find(*id); known != setOfIdentifier.end()) return -known->second - 2;
        auto entry = values.find(std::to_string(*id));
        if (entry == values.end()) return kNone;
        BrandSet set;
        std::string_view text = entry->second;
        std::size_t start = 0;
        while (true) {
            const auto bar = text.find(kCoBrandSeparator, start);
            set.names.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + kCoBrandSeparator.size();
        }
        for (const auto& name : set.names) set.entries.push_back(Brand::findBrand(name));
        tree.sets_.push_back(std::move(set));
        const int index = static_cast<int>(tree.sets_.size()) - 1;
        setOfIdentifier.emplace(*id, index);
        return -index - 2;
    }

    // Fills node `index` from the members of `dict`. Parsed JSON is at most kJsonMaxDepth deep,
    // which bounds the recursion.
    void fill(std::size_t index, const plat::Dict& dict) {
        for (const auto& [name, value] : dict) {
            if (name.size() != 1 || name[0] < '0' || name[0] > '9') continue;
            const auto* child = value.asDict();
            if (!child) continue;
            std::int32_t slot;
            if (const auto* t = value.find(kLeafKey)) {
                slot = leaf(*t);
            } else {
                tree.nodes_.push_back(Node{});
                const std::size_t childIndex = tree.nodes_.size() - 1;
                fill(childIndex, *child);
                slot = static_cast<std::int32_t>(childIndex);
            }
            tree.nodes_[index][static_cast<std::size_t>(name[0] - '0')] = slot;
        }
    }
};

BinRangeTree::BinRangeTree() : nodes_(1, Node{}) {}

BinRangeTree BinRangeTree::fromJson(const plat::Any& file) {
    BinRangeTree tree;
    Builder builder{tree, {}, {}};
    if (const auto* values = file.find(kValuesKey); values && values->asDict()) {
        for (const auto& [key, value] : *values->asDict()) {
            auto text = value.asString();
            if (!text) {
                builder.values.clear();
                break;
            }
            builder.values.emplace(key, std::move(*text));
        }
    }
    if (const auto* ranges = file.find(kRangesKey); ranges && ranges->asDict()) builder.fill(0, *ranges->asDict());
    return tree;
}

std::optional<BinRangeTree> BinRangeTree::fromJsonText(std::string_view text) {
    auto parsed = plat::parseJson(text);
    if (!parsed) return std::nullopt;
    return fromJson(*parsed);
}

}  // namespace vemo
