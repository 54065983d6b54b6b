#pragma once
// The brand detector every payment uses: reads the BIN-range file once, when it is made (the
// stored copy in the app's Library folder, else the SDK bundle's default copy), and answers each
// detection by walking the loaded tree (see BinRangeTree) and filtering the brand set found by the
// DNA brand list.
//
// The result is never empty: [kDefaultBrand] when the number reaches no brand set; otherwise the
// set's names that the DNA brand list holds (comparing the names as the file writes them), turned
// into catalogue entries and ordered by their position in that list (an entry the catalogue turned
// into DEFAULT takes the position of "DEFAULT", or comes last); every name, in file order, when the
// list is empty; the first name when the list holds none. Names the catalogue does not list become
// kDefaultBrand and are reported by the catalogue lookup when they are used.
//
// Loading: a missing stored copy is reported (level 2) and the default copy read. A file that
// cannot be read or is not JSON is reported (level 1, once); a stored copy in that state falls
// back to the default copy, a broken default copy leaves an empty tree.
// Thread-safety: made on any thread; afterwards read-only, so detection may run on any thread.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Detector/BinRangeTree.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"
#include "sdk/Model/Brand.h"

#include <cstdint>

namespace plat {
class FileSystem;
}

namespace vemo {

class BinRangeFileBrandDetector : public plat::Object, public BrandDetectorProtocol {
public:
    // Reads the file as described above.
    BinRangeFileBrandDetector();
    // Over an already loaded tree (tools, benchmarks, tests).
    explicit BinRangeFileBrandDetector(BinRangeTree tree);

    std::string className() const override { return "BinRangeFileBrandDetector"; }

    using BrandDetectorProtocol::detect;
    using BrandDetectorProtocol::detectInto;
    BrandList detect(std::string_view cardNumber, const std::vector<std::string>& dnaBrandList) const override;
    // The same as the protocol's, with the walk inline as well.
    BrandList detect(std::string_view cardNumber, const BrandFilter& filter) const {
        BrandList out;
        BinRangeFileBrandDetector::detectInto(cardNumber, filter, out);
        return out;
    }
    // Stores in the filter the result of every brand set of the tree (except sets holding a name the
    // catalogue does not list, or more than BrandList::kInline names: those are worked out, and
    // reported, on each call).
    BrandFilter prepare(std::vector<std::string> dnaBrandList) const override;
    // The keystroke path: one walk of the tree and the prepared result of the set reached; with a
    // filter prepared elsewhere, the filter's table for the positions. Nothing allocated (brand sets
    // of up to BrandList::kInline names).
    // (Defined here so that a caller holding this class gets the walk and the table read inline.)
    void detectInto(std::string_view cardNumber, const BrandFilter& filter, BrandList& out) const final {
        const int found = tree_.lookup(cardNumber);
        if (found == BinRangeTree::kNoBrandSet) {
            out.assign(Brand::kDefaultBrand);
        } else if (const auto* result = filter.prepared(serial_, found)) {
            out.assign(result->entries.data(), result->count);
        } else {
            selectFromSet(found, filter, out);
        }
    }

    const BinRangeTree& tree() const { return tree_; }

private:
    void load();
    // The result for brand set `set` worked out from the filter's positions.
    void selectFromSet(int set, const BrandFilter& filter, BrandList& out) const;
    static std::optional<BinRangeTree> readFile(plat::FileSystem& fs, const std::string& path);

    BinRangeTree tree_;
    std::uint64_t serial_;  // tells the filters this detector prepared from others
};

}  // namespace vemo
