#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PosixFileSystem.h"
#include "sdk/Model/Brand.h"
#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Util/ErrorTracker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace vemo {

namespace {

const char* const kFileNotFoundMessage =
    "BinRange file not found in app Library folder when trying to recognize a card.";
const char* const kInvalidFormatMessage = "Invalid format found in BinRange file when trying to recognize a card.";

// The entry of name `i` of the set; a name the catalogue does not list is reported and gives DEFAULT.
const BrandEntry& entryOf(const BinRangeTree::BrandSet& set, std::size_t i) {
    return set.entries[i] ? *set.entries[i] : Brand::getBrand(set.names[i]);
}

// Index of the first DNA name equal to `name`, or -1.
int positionIn(const std::vector<std::string>& dnaBrandList, std::string_view name) {
    for (std::size_t i = 0; i < dnaBrandList.size(); ++i)
        if (dnaBrandList[i] == name) return static_cast<int>(i);
    return -1;
}

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

BinRangeFileBrandDetector::BinRangeFileBrandDetector() : serial_(nextSerial()) { load(); }

BinRangeFileBrandDetector::BinRangeFileBrandDetector(BinRangeTree tree)
    : tree_(std::move(tree)), serial_(nextSerial()) {}

std::optional<BinRangeTree> BinRangeFileBrandDetector::readFile(plat::FileSystem& fs, const std::string& path) {
    auto text = fs.readTextUtf8(path);
    if (!text) return std::nullopt;
    return BinRangeTree::fromJsonText(*text);
}

void BinRangeFileBrandDetector::load() {
    const std::string logger = plat::qualifiedName(*this);
    std::optional<BinRangeTree> loaded;
    bool reported = false;
    if (BinRangeScheduler::isBinRangeFileExist()) {
        loaded = readFile(plat::FileSystem::current(), BinRangeScheduler::getBinRangeFilePath());
        if (!loaded) {
            // A damaged stored copy must not leave the form without brands: use the default copy.
            ErrorTracker::send(logger, kInvalidFormatMessage, 1);
            reported = true;
        }
    } else {
        ErrorTracker::send(logger, kFileNotFoundMessage, 2);
    }
    if (!loaded) {
        // The default copy is install data of the SDK bundle, read from disk like every bundle file.
        if (auto path = BinRangeScheduler::getDefaultBinRangeFileURL()) {
            loaded = readFile(plat::PosixFileSystem::shared(), *path);
            if (!loaded && !reported) ErrorTracker::send(logger, kInvalidFormatMessage, 1);
        }
    }
    if (loaded) tree_ = std::move(*loaded);
}

namespace {

// Where the DNA list puts each name: a plain list compared as text on every call, or a prepared
// filter (a table read for every name the catalogue lists).
struct ListPositions {
    const std::vector<std::string>& list;
    bool empty() const { return list.empty(); }
    int of(const BinRangeTree::BrandSet& set, std::size_t i) const { return positionIn(list, set.names[i]); }
    int ofDefault() const {
        const int key = positionIn(list, Brand::kDefaultBrand.brandName);
        return key < 0 ? static_cast<int>(list.size()) : key;
    }
};

struct FilterPositions {
    const BrandFilter& filter;
    bool empty() const { return filter.empty(); }
    int of(const BinRangeTree::BrandSet& set, std::size_t i) const {
        const BrandEntry* entry = set.entries[i];
        return entry ? filter.positionOf(*entry) : filter.positionOfName(set.names[i]);
    }
    int ofDefault() const { return filter.defaultPosition(); }
};

// The result for a number that reaches `set` into `out`, as the class comment describes.
template <typename Positions>
void selectFromSet(const BinRangeTree::BrandSet& set, const Positions& positions, BrandList& out) {
    out.clear();
    const std::size_t count = set.names.size();

    // One name, or no DNA list: every name in file order. (With one name the DNA list cannot change
    // the result: the name is kept, or, when the list lacks it, given as the first name.)
    if (count == 1 || positions.empty()) {
        for (std::size_t i = 0; i < count; ++i) out.push_back(entryOf(set, i));
        return;
    }

    // Keep the names the DNA list holds, keyed by the position of their entry's name in it; an
    // insertion sort keeps equal keys in file order.
    constexpr std::size_t kInline = BrandList::kInline;
    std::array<int, kInline> smallKeys;
    std::array<const BrandEntry*, kInline> smallEntries;
    std::vector<int> largeKeys;
    std::vector<const BrandEntry*> largeEntries;
    int* keys = smallKeys.data();
    const BrandEntry** entries = smallEntries.data();
    if (count > kInline) {
        largeKeys.resize(count);
        largeEntries.resize(count);
        keys = largeKeys.data();
        entries = largeEntries.data();
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int position = positions.of(set, i);
        if (position < 0) continue;
        const BrandEntry& entry = entryOf(set, i);
        const int key = set.entries[i] ? position : positions.ofDefault();
        std::size_t at = kept;
        while (at > 0 && keys[at - 1] > key) {
            keys[at] = keys[at - 1];
            entries[at] = entries[at - 1];
            --at;
        }
        keys[at] = key;
        entries[at] = &entry;
        ++kept;
    }
    if (kept == 0) {
        out.push_back(entryOf(set, 0));
        return;
    }
    out.assign(entries, kept);
}

// The result of `cardNumber` into `out`.
template <typename Positions>
void select(const BinRangeTree& tree, std::string_view cardNumber, const Positions& positions, BrandList& out) {
    const int found = tree.lookup(cardNumber);
    if (found == BinRangeTree::kNoBrandSet) {
        out.clear();
        out.push_back(Brand::kDefaultBrand);
        return;
    }
    selectFromSet(tree.brandSet(found), positions, out);
}

}  // namespace

BrandList BinRangeFileBrandDetector::detect(std::string_view cardNumber,
                                            const std::vector<std::string>& dnaBrandList) const {
    BrandList out;
    select(tree_, cardNumber, ListPositions{dnaBrandList}, out);
    return out;
}

BrandFilter BinRangeFileBrandDetector::prepare(std::vector<std::string> dnaBrandList) const {
    BrandFilter filter(std::move(dnaBrandList));
    std::vector<BrandFilter::PreparedResult> results(tree_.brandSetCount());
    BrandList list;
    for (std::size_t index = 0; index < results.size(); ++index) {
        const auto& set = tree_.brandSet(static_cast<int>(index));
        const bool allListed =
            std::all_of(set.entries.begin(), set.entries.end(), [](const BrandEntry* entry) { return entry; });
        if (!allListed || set.names.size() > BrandList::kInline) continue;
        vemo::selectFromSet(set, FilterPositions{filter}, list);
        auto& result = results[index];
        std::copy_n(list.data(), list.size(), result.entries.begin());
        result.count = static_cast<std::uint32_t>(list.size());
        result.usable = true;
    }
    filter.setPrepared(serial_, std::move(results));
    return filter;
}

void BinRangeFileBrandDetector::selectFromSet(int set, const BrandFilter& filter, BrandList& out) const {
    vemo::selectFromSet(tree_.brandSet(set), FilterPositions{filter}, out);
}

}  // namespace vemo
