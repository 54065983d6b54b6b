#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PosixFileSystem.h"
#include "sdk/Model/Brand.h"
#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Util/ErrorTracker.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vemo {

namespace {

const char* const kFileNotFoundMessage =
    "BinRange file not found in app Library folder when trying to recognize a card.";
const char* const kInvalidFormatMessage = "Invalid format found in BinRange file when trying to recognize a card.";

// The entry of name `i` of the set; a name the catalogue does not list is reported and gives DEFAULT.
const BrandEntry& entryOf(const BinRangeTree::BrandSet& set, std::size_t i) {
    if (const auto* entry = set.entries[i]) return *entry;
    (void)Brand::getBrand(set.names[i]);
    return Brand::kDefaultBrand;
}

// Index of the first DNA name equal to `name`, or -1.
int positionIn(const std::vector<std::string>& dnaBrandList, std::string_view name) {
    for (std::size_t i = 0; i < dnaBrandList.size(); ++i)
        if (dnaBrandList[i] == name) return static_cast<int>(i);
    return -1;
}

// Equality of two short texts without a library call: brand and image names are a few bytes long,
// and this runs on every keystroke.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto load8 = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    auto load4 = [](const char* at) {
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(p + i) != load8(q + i)) return false;
        return load8(p + n - 8) == load8(q + n - 8);  // the last eight bytes, overlapping the loop's
    }
    if (n >= 4) return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

[[gnu::always_inline]] inline bool sameEntry(const BrandEntry& a, const BrandEntry& b) {
    return a.id == b.id && sameText(a.brandName, b.brandName) && sameText(a.imageName, b.imageName);
}

}  // namespace

BinRangeFileBrandDetector::BinRangeFileBrandDetector() { load(); }

BinRangeFileBrandDetector::BinRangeFileBrandDetector(BinRangeTree tree) : tree_(std::move(tree)) {}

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

// The result as catalogue entries, without copying any: `count` pointers from `items`.
struct Selection {
    static constexpr std::size_t kInline = 8;
    std::array<const BrandEntry*, kInline> entries;
    std::vector<const BrandEntry*> spill;  // sets of more than kInline names
    const BrandEntry** items = entries.data();
    std::size_t count = 0;
};

[[gnu::always_inline]] inline void select(const BinRangeTree& tree, std::string_view cardNumber,
                                          const std::vector<std::string>& dnaBrandList, Selection& selection) {
    const int found = tree.lookup(cardNumber);
    if (found == BinRangeTree::kNoBrandSet) {
        selection.count = 1;
        selection.entries[0] = &Brand::kDefaultBrand;
        return;
    }
    const auto& set = tree.brandSet(found);
    const std::size_t count = set.names.size();
    if (count > selection.entries.size()) selection.spill.resize(count);
    const BrandEntry** entries = count > selection.entries.size() ? selection.spill.data() : selection.entries.data();
    selection.items = entries;

    // One name, or no DNA list: every name in file order. (With one name the DNA list cannot change
    // the result: the name is kept, or, when the list lacks it, given as the first name.)
    if (count == 1 || dnaBrandList.empty()) {
        for (std::size_t i = 0; i < count; ++i) entries[i] = &entryOf(set, i);
        selection.count = count;
        return;
    }

    // Keep the names the DNA list holds, keyed by the position of their entry's name in it.
    std::array<int, Selection::kInline> smallKeys;
    std::vector<int> largeKeys;
    int* keys = smallKeys.data();
    if (count > smallKeys.size()) {
        largeKeys.resize(count);
        keys = largeKeys.data();
    }
    std::size_t keptCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int position = positionIn(dnaBrandList, set.names[i]);
        if (position < 0) continue;
        const BrandEntry& entry = entryOf(set, i);
        int key = position;
        if (!set.entries[i]) {
            key = positionIn(dnaBrandList, Brand::kDefaultBrand.brandName);
            if (key < 0) key = static_cast<int>(dnaBrandList.size());
        }
        // Insertion keeps equal keys in file order.
        std::size_t at = keptCount;
        while (at > 0 && keys[at - 1] > key) {
            keys[at] = keys[at - 1];
            entries[at] = entries[at - 1];
            --at;
        }
        keys[at] = key;
        entries[at] = &entry;
        ++keptCount;
    }
    if (keptCount == 0) {
        entries[0] = &entryOf(set, 0);
        keptCount = 1;
    }
    selection.count = keptCount;
}

}  // namespace

std::vector<BrandEntry> BinRangeFileBrandDetector::detect(std::string_view cardNumber,
                                                          const std::vector<std::string>& dnaBrandList) const {
    Selection selection;
    select(tree_, cardNumber, dnaBrandList, selection);
    std::vector<BrandEntry> out;
    out.reserve(selection.count);
    for (std::size_t i = 0; i < selection.count; ++i) out.push_back(*selection.items[i]);
    return out;
}

void BinRangeFileBrandDetector::detectInto(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList,
                                           std::vector<BrandEntry>& out) const {
    Selection selection;
    select(tree_, cardNumber, dnaBrandList, selection);
    out.resize(selection.count);
    // An element that already holds its entry (the usual case from one keystroke to the next) is
    // left as it is; others are assigned, reusing their string storage.
    for (std::size_t i = 0; i < selection.count; ++i) {
        const BrandEntry& entry = *selection.items[i];
        if (!sameEntry(out[i], entry)) out[i] = entry;
    }
}

}  // namespace vemo
