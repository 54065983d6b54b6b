#pragma once
// The BIN-range file in the compact form the detector walks on every keystroke.
//
// The file (UTF-8 JSON) is {"ranges": <node>, "values": {"<id>": "BRAND|BRAND", ...}, ...}: an
// inner node's members are single digits, each leading to the node for the next digit; a leaf is
// {"t": <integer id>}; "values" gives each id its brand names, primary first, joined by "|".
// Loading turns the tree into a table of 10-slot nodes and resolves every leaf to its brand set
// once, so a lookup is one array read per digit and allocates nothing. The text is read in one
// pass straight into that table, without building a parsed copy of the file first.
//
// Reading rules (the format's dead ends all end in "no brand set"):
//   - "ranges" missing or not an object: an empty tree; "values" missing, not an object, or holding
//     one member that is not a string: an empty table (every leaf then leads nowhere);
//   - a member value that is an object holding "t" is a leaf, whatever else it holds; its "t" must
//     be an integer other than -1 that "values" lists, otherwise the leaf leads nowhere;
//   - members whose name is not one decimal digit, and member values that are not objects, are
//     never reached by a walk and are dropped;
//   - splitting keeps empty names ("VISA|" gives "VISA" and "").
// Thread-safety: immutable once built; concurrent reads from any thread.

#include "platform/foundation/Any.h"
#include "sdk/Model/BrandEntry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class BinRangeTree {
public:
    // One brand set of "values": the names as the file writes them, and for each its catalogue
    // entry (null for a name the catalogue does not list; the detector reports those when used).
    struct BrandSet {
        std::vector<std::string> names;
        std::vector<const BrandEntry*> entries;
    };

    static constexpr int kNoBrandSet = -1;

    // An empty tree: every lookup gives kNoBrandSet.
    BinRangeTree();

    // Builds the tree from a parsed file. A top level that is not an object gives an empty tree.
    static BinRangeTree fromJson(const plat::Any& file);
    // Parses the text (strict UTF-8 JSON; the top level must be an object or an array) and builds
    // the tree; nullopt when the text is not such JSON.
    static std::optional<BinRangeTree> fromJsonText(std::string_view text);

    // The brand set reached by walking `number` digit by digit from the root, or kNoBrandSet when
    // the number is empty, holds a non-digit on the way, or ends before a leaf.
    int lookup(std::string_view number) const {
        std::int32_t node = 0;
        for (std::size_t pos = 0; pos < number.size(); ++pos) {
            const unsigned digit = static_cast<unsigned char>(number[pos]) - '0';
            if (digit > 9) return kNoBrandSet;
            const std::int32_t next = nodes_[static_cast<std::size_t>(node)][digit];
            if (next == kNone) return kNoBrandSet;
            if (next < 0) return -next - 2;
            node = next;
        }
        return kNoBrandSet;
    }

    const BrandSet& brandSet(int index) const { return sets_[static_cast<std::size_t>(index)]; }
    std::size_t brandSetCount() const { return sets_.size(); }
    std::size_t nodeCount() const { return nodes_.size(); }

private:
    // Slot values: kNone (no member), > 0 the index of an inner node (the root, 0, is never a
    // child), <= -2 a leaf of brand set (-value - 2).
    static constexpr std::int32_t kNone = 0;
    using Node = std::array<std::int32_t, 10>;

    struct Draft;
    struct Resolver;
    class TextReader;
    static BinRangeTree resolve(const Draft& draft);

    std::vector<Node> nodes_;
    std::vector<BrandSet> sets_;
};

}  // namespace vemo
