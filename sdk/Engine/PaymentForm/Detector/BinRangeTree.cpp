#include "sdk/Engine/PaymentForm/Detector/BinRangeTree.h"

#include "platform/foundation/Json.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"
#include "sdk/Model/Brand.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <unordered_map>

namespace vemo {

namespace {
const char* const kRangesKey = "ranges";
const char* const kValuesKey = "values";
const char* const kLeafKey = "t";
constexpr std::int64_t kUnknownIdentifier = -1;
}  // namespace

// The file as read, before the walk table is laid out: every object met under "ranges" as a draft
// node, and "values" as it stands. Both readers (a parsed file, or the text read in one pass
// without a parsed copy) fill a Draft; `resolve` then lays out the table the same way for both.
struct BinRangeTree::Draft {
    static constexpr std::int32_t kAbsent = -1;

    // One object met under "ranges". Most are leaves, so the ten member slots are only made for an
    // object that has a digit member.
    struct Node {
        std::int32_t members = kAbsent;  // index in `memberSlots`
        bool hasLeafKey = false;  // holds "t": a leaf, whatever else it holds
        std::optional<std::int64_t> identifier;  // "t" when it is an integer
    };
    using Members = std::array<std::int32_t, 10>;

    std::vector<Node> nodes;
    std::vector<Members> memberSlots;
    std::int32_t root = kAbsent;  // "ranges", when it is an object
    std::unordered_map<std::string, std::optional<std::string>> values;  // nullopt: not a string
    bool valuesUsable = false;  // "values" is an object of strings only

    std::int32_t addNode() {
        nodes.emplace_back();
        return static_cast<std::int32_t>(nodes.size()) - 1;
    }

    // Sets member `digit` of node `index` (kAbsent clears it).
    void setMember(std::int32_t index, int digit, std::int32_t child) {
        auto& node = nodes[static_cast<std::size_t>(index)];
        if (node.members == kAbsent) {
            if (child == kAbsent) return;
            Members empty;
            empty.fill(kAbsent);
            memberSlots.push_back(empty);
            node.members = static_cast<std::int32_t>(memberSlots.size()) - 1;
        }
        memberSlots[static_cast<std::size_t>(node.members)][static_cast<std::size_t>(digit)] = child;
    }

    // The digit of a member name, or -1.
    static int digitOf(std::string_view name) {
        return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
    }

    void finishValues() {
        if (!valuesUsable) return;
        for (const auto& [key, text] : values) {
            if (!text) {
                valuesUsable = false;
                return;
            }
        }
    }
};

// Lays the draft out: the reachable nodes in depth-first order of their digits, every leaf resolved
// to its brand set once (sets numbered in the order the walk first meets them).
struct BinRangeTree::Resolver {
    const Draft& draft;
    BinRangeTree& tree;
    std::unordered_map<std::int64_t, int> setOfIdentifier;

    std::int32_t leaf(const Draft::Node& node) {
        const auto& id = node.identifier;
        if (!id || *id == kUnknownIdentifier || !draft.valuesUsable) return kNone;
        if (auto known = setOfIdentifier.find(*id); known != setOfIdentifier.end()) return -known->second - 2;
        auto entry = draft.values.find(std::to_string(*id));
        if (entry == draft.values.end()) return kNone;
        BrandSet set;
        std::string_view text = *entry->second;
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

    // Fills table node `index` from draft node `from`. Drafts are at most kJsonMaxDepth deep,
    // which bounds the recursion.
    void fill(std::size_t index, const Draft::Node& from) {
        if (from.members == Draft::kAbsent) return;
        const Draft::Members& members = draft.memberSlots[static_cast<std::size_t>(from.members)];
        for (std::size_t digit = 0; digit < 10; ++digit) {
            const std::int32_t child = members[digit];
            if (child == Draft::kAbsent) continue;
            const Draft::Node& node = draft.nodes[static_cast<std::size_t>(child)];
            std::int32_t slot;
            if (node.hasLeafKey) {
                slot = leaf(node);
            } else {
                tree.nodes_.push_back(Node{});
                const std::size_t childIndex = tree.nodes_.size() - 1;
                fill(childIndex, node);
                slot = static_cast<std::int32_t>(childIndex);
            }
            tree.nodes_[index][digit] = slot;
        }
    }
};

// Reads the file's text straight into a Draft, one parser event at a time. A member repeated in an
// object replaces the earlier one, as in a parsed object.
class BinRangeTree::TextReader : public nlohmann::json_sax<nlohmann::json> {
public:
    Draft draft;
    bool topIsObject = false;
    bool topIsScalar = false;

    bool null() override { return scalar(std::nullopt, nullptr); }
    bool boolean(bool) override { return scalar(std::nullopt, nullptr); }
    bool number_integer(number_integer_t value) override { return scalar(static_cast<std::int64_t>(value), nullptr); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar(std::nullopt, nullptr);
        return scalar(static_cast<std::int64_t>(value), nullptr);
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(std::nullopt, nullptr); }
    bool string(string_t& value) override { return scalar(std::nullopt, &value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Kind : std::uint8_t { Top, RangesNode, Values, Skipped };
    struct Open {
        Kind kind;
        std::int32_t node;  // for RangesNode
    };

    // A value starts in the open container: records what it means there. `object` is true for a
    // new object, `integer`/`text` describe a scalar. Returns the frame a container value opens.
    Open place(bool container, bool object, std::optional<std::int64_t> integer, const std::string* text) {
        if (stack_.empty()) {
            if (!container) topIsScalar = true;
            topIsObject = object;
            return {object ? Kind::Top : Kind::Skipped, 0};
        }
        const Open& parent = stack_.back();
        switch (parent.kind) {
        case Kind::Top:
            if (key_ == kRangesKey) {
                draft.root = object ? draft.addNode() : Draft::kAbsent;
                return {object ? Kind::RangesNode : Kind::Skipped, draft.root};
            }
            if (key_ == kValuesKey) {
                draft.values.clear();
                draft.valuesUsable = object;
                return {object ? Kind::Values : Kind::Skipped, 0};
            }
            return {Kind::Skipped, 0};
        case Kind::RangesNode: {
            if (key_ == kLeafKey) {
                auto& node = draft.nodes[static_cast<std::size_t>(parent.node)];
                node.hasLeafKey = true;
                node.identifier = integer;
                return {Kind::Skipped, 0};
            }
            const int digit = Draft::digitOf(key_);
            if (digit < 0) return {Kind::Skipped, 0};
            const std::int32_t child = object ? draft.addNode() : Draft::kAbsent;
            draft.setMember(parent.node, digit, child);
            return {object ? Kind::RangesNode : Kind::Skipped, child};
        }
        case Kind::Values:
            draft.values[key_] = text ? std::optional<std::string>(*text) : std::nullopt;
            return {Kind::Skipped, 0};
        case Kind::Skipped: return {Kind::Skipped, 0};
        }
        return {Kind::Skipped, 0};
    }

    bool scalar(std::optional<std::int64_t> integer, const std::string* text) {
        place(false, false, integer, text);
        return true;
    }
    bool open(bool object) {
        if (static_cast<int>(stack_.size()) >= plat::kJsonMaxDepth) return false;
        stack_.push_back(place(true, object, std::nullopt, nullptr));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Open> stack_;
    std::string key_;
};

BinRangeTree::BinRangeTree() : nodes_(1, Node{}) {}

BinRangeTree BinRangeTree::resolve(const Draft& draft) {
    BinRangeTree tree;
    if (draft.root == Draft::kAbsent) return tree;
    tree.nodes_.reserve(draft.memberSlots.size());
    Resolver resolver{draft, tree, {}};
    resolver.fill(0, draft.nodes[static_cast<std::size_t>(draft.root)]);
    return tree;
}

BinRangeTree BinRangeTree::fromJson(const plat::Any& file) {
    Draft draft;
    if (const auto* values = file.find(kValuesKey); values && values->asDict()) {
        draft.valuesUsable = true;
        for (const auto& [key, value] : *values->asDict()) draft.values.emplace(key, value.asString());
        draft.finishValues();
    }
    // Copies the members of `dict` under draft node `index`; parsed JSON is at most kJsonMaxDepth
    // deep, which bounds the recursion.
    auto copy = [&draft](auto& self, std::int32_t index, const plat::Dict& dict) -> void {
        for (const auto& [name, value] : dict) {
            const int digit = Draft::digitOf(name);
            const auto* child = value.asDict();
            if (digit < 0 || !child) continue;
            const std::int32_t node = draft.addNode();
            draft.setMember(index, digit, node);
            if (const auto* t = value.find(kLeafKey)) {
                draft.nodes[static_cast<std::size_t>(node)].hasLeafKey = true;
                draft.nodes[static_cast<std::size_t>(node)].identifier = t->asInt();
            } else {
                self(self, node, *child);
            }
        }
    };
    if (const auto* ranges = file.find(kRangesKey); ranges && ranges->asDict()) {
        draft.root = draft.addNode();
        copy(copy, draft.root, *ranges->asDict());
    }
    return resolve(draft);
}

std::optional<BinRangeTree> BinRangeTree::fromJsonText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    TextReader reader;
    // A leaf takes about ten bytes of text ("5":{"t":1},) and an inner node about a tenth of that.
    reader.draft.nodes.reserve(text.size() / 10 + 1);
    reader.draft.memberSlots.reserve(text.size() / 100 + 1);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &reader,
                                       nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!ok || reader.topIsScalar) return std::nullopt;
    if (!reader.topIsObject) return BinRangeTree();
    reader.draft.finishValues();
    return resolve(reader.draft);
}

}  // namespace vemo
