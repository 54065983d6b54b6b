#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PosixFileSystem.h"
#include "sdk/Model/Brand.h"
#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Util/ErrorTracker.h"

#include <array>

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

struct Kept {
    int key;
    const BrandEntry* entry;
};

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

std::vector<BrandEntry> BinRangeFileBrandDetector::detect(std::string_view cardNumber,
                                                          const std::vector<std::string>& dnaBrandList) const {
    std::vector<BrandEntry> out;
    detectInto(cardNumber, dnaBrandList, out);
    return out;
}

void BinRangeFileBrandDetector::detectInto(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList,
                                           std::vector<BrandEntry>& out) const {
    // Assigning into existing elements reuses their string storage across keystrokes.
    auto assignOne = [&out](const BrandEntry& entry) {
        out.resize(1);
        out[0] = entry;
    };
    const int found = tree_.lookup(cardNumber);
    if (found == BinRangeTree::kNoBrandSet) return assignOne(Brand::kDefaultBrand);
    const auto& set = tree_.brandSet(found);
    const std::size_t count = set.names.size();

    if (dnaBrandList.empty()) {
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) out[i] = entryOf(set, i);
        return;
    }

    // Keep the names the DNA list holds, keyed by the position of their entry's name in it.
    std::array<Kept, 16> small;
    std::vector<Kept> large;
    Kept* kept = small.data();
    if (count > small.size()) {
        large.resize(count);
        kept = large.data();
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
        while (at > 0 && kept[at - 1].key > key) {
            kept[at] = kept[at - 1];
            --at;
        }
        kept[at] = Kept{key, &entry};
        ++keptCount;
    }
    if (keptCount == 0) return assignOne(entryOf(set, 0));
    out.resize(keptCount);
    for (std::size_t i = 0; i < keptCount; ++i) out[i] = *kept[i].entry;
}

}  // namespace vemo
