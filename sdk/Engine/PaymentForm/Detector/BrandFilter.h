#pragma once
// A DNA brand list prepared once for detection (see BrandDetectorProtocol): the names as given, and
// for every catalogue entry the position of the first name equal to its brandName, so a keystroke
// finds a brand's position with one table read instead of comparing names. Names the catalogue does
// not list are kept for the rare brand set that holds such a name (compared as text then).
// A detector may also prepare the filter for itself (BrandDetectorProtocol::prepare): it then stores
// the result of each of its brand sets, and a keystroke only looks its set up. Such results are
// used only by the detector that made them.
// Made when a payment form is built (from the DNA's card names), then used for every keystroke.
// Thread-safety: immutable once made; const reads from any thread.

#include "sdk/Engine/PaymentForm/Detector/BrandList.h"
#include "sdk/Model/BrandEntry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class BrandFilter {
public:
    // An empty list puts no restriction (see BrandDetectorProtocol).
    explicit BrandFilter(std::vector<std::string> dnaBrandList);

    const std::vector<std::string>& names() const { return names_; }
    bool empty() const { return names_.empty(); }

    // The index of the first name equal to the brandName of `catalogueEntry` (an entry of the
    // catalogue itself), or -1.
    int positionOf(const BrandEntry& catalogueEntry) const {
        const auto id = static_cast<std::uint64_t>(catalogueEntry.id);
        return id < byId_.size() ? byId_[id] : -1;
    }
    // The index of the first name equal to `name`, or -1 (compares the texts).
    int positionOfName(std::string_view name) const;
    // The index of the first "DEFAULT", or the list's size when it holds none.
    int defaultPosition() const { return defaultPosition_; }

    // ---- results prepared by a detector ---------------------------------------------------------
    // The result for one brand set of the detector identified by `owner`: `count` catalogue entries.
    struct PreparedResult {
        std::array<const BrandEntry*, BrandList::kInline> entries{};
        std::uint32_t count = 0;
        bool usable = false;  // false: the detector works the result out on each call
    };
    // Results by brand-set index; `owner` is the detector's own identifier (never 0).
    void setPrepared(std::uint64_t owner, std::vector<PreparedResult> results) {
        preparedBy_ = owner;
        prepared_ = std::move(results);
    }
    // The usable result for `set` prepared by `owner`, or null.
    const PreparedResult* prepared(std::uint64_t owner, int set) const {
        if (owner != preparedBy_ || set < 0 || static_cast<std::size_t>(set) >= prepared_.size()) return nullptr;
        const PreparedResult& result = prepared_[static_cast<std::size_t>(set)];
        return result.usable ? &result : nullptr;
    }

private:
    std::vector<std::string> names_;
    std::vector<std::int32_t> byId_;  // by catalogue id
    int defaultPosition_ = 0;
    std::uint64_t preparedBy_ = 0;
    std::vector<PreparedResult> prepared_;
};

}  // namespace vemo
