#pragma once
// Reads the SDK bundle's test-card file ("TestCardsFile.json") once, on first use of `instance()`,
// and serves its test brands in file order. The file:
//   {"cards": [{"brand": "VISA", "cards": [{"pan": "...", "detail": "<text key>",
//                                          "brands": ["VISA"], "status": "accepted"}, ...]}, ...]}
// Unusable brand objects and cards are skipped; an unreadable or non-JSON file gives an empty
// list and one event "Invalid format in Test Card File" (level 3); a missing file an empty list.
// Ownership: the manager owns its test brands; lists handed out are new lists of the same objects.
// Thread-safety: `instance()` is safe from any thread; the list never changes after construction.

#include "platform/foundation/Object.h"
#include "sdk/Model/TestCard/TestBrand.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

class TestCardsFileManager : public plat::Object {
public:
    // The shared manager (a plat::Once: made on first use, forgotten by the tests' process reset).
    static plat::Ref<TestCardsFileManager> instance();

    // A manager over the file at `path` (tests, tools); no path gives an empty list silently.
    explicit TestCardsFileManager(const std::optional<std::string>& path);

    std::string className() const override { return "TestCardsFileManager"; }

    // The test brands whose brand name is among `brandNames`, in file order.
    std::vector<plat::Ref<TestBrand>> getTestBrandList(const std::vector<std::string>& brandNames) const;

    static constexpr const char* kCardTestFileName = "TestCardsFile";
    static constexpr const char* kCardTestFileExtension = "json";
    // Always a list once constructed (possibly empty).
    std::optional<std::vector<plat::Ref<TestBrand>>> testBrandList;
    const std::string kCardKey = "cards";
    const std::string kBrandKey = "brand";
    const std::string kStatusKey = "status";

private:
    void read(const std::optional<std::string>& path);
    plat::Ref<TestCard> decodeTestCard(const plat::Any& card) const;
};

}  // namespace vemo
