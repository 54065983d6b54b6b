/*
 * Loads the test-card file once, while the manager is constructed, and afterwards answers lookups
 * from memory. Control runs from instance() or a direct construction into read(), which walks the
 * brand objects and hands each card to decodeTestCard(). Anything that does not fit is passed over
 * by itself, so one bad card or brand leaves its neighbours in place.
 */
#include "sdk/Manager/TestCards/TestCardsFileManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/PosixFileSystem.h"
#include "sdk/Model/Brand.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/ErrorTracker.h"

namespace vemo {

plat::Ref<TestCardsFileManager> TestCardsFileManager::instance() {
    static plat::Permanent<plat::Once<std::shared_ptr<TestCardsFileManager>>> shared([] {
        return std::make_shared<TestCardsFileManager>(
            BundleUtil::getBundle()->path(kCardTestFileName, kCardTestFileExtension));
    });
    return shared->get();
}

TestCardsFileManager::TestCardsFileManager(const std::optional<std::string>& path) { read(path); }

void TestCardsFileManager::read(const std::optional<std::string>& path) {
    // Filled before the first early return, so every way out of read() leaves a list and not an
    // unset optional.
    testBrandList.emplace();
    if (!path) return;
    std::optional<plat::Any> parsed;
    // Install data of the SDK bundle: read from disk like every bundle file.
    if (auto text = plat::PosixFileSystem::shared().readTextUtf8(*path)) parsed = plat::parseJson(*text);
    if (!parsed) {
        ErrorTracker::send(plat::qualifiedName(*this), "Invalid format in Test Card File", 3);
        return;
    }
    const auto* brands = parsed->find(kCardKey);
    // Valid JSON without a "cards" array ends here with an empty list and no event.
    if (!brands || !brands->asArray()) return;
    for (const auto& element : *brands->asArray()) {
        if (!element.asDict()) continue;
        const auto* name = element.find(kBrandKey);
        const auto* cards = element.find(kCardKey);
        if (!name || !name->asString() || !cards || !cards->asArray()) continue;
        // A brand name missing from the brand table is reported by getBrand and stored under
        // DEFAULT, so a lookup by the original name will not find it.
        auto testBrand =
            std::make_shared<TestBrand>(Brand::getBrand(*name->asString()), std::vector<plat::Ref<TestCard>>{});
        for (const auto& card : *cards->asArray()) {
            // A refused card is left out, but its brand is still added, even with no cards.
            if (auto decoded = decodeTestCard(card)) testBrand->cardList.push_back(std::move(decoded));
        }
        testBrandList->push_back(std::move(testBrand));
    }
}

plat::Ref<TestCard> TestCardsFileManager::decodeTestCard(const plat::Any& card) const {
    auto decoded = TestCard::decode(card);
    if (!decoded) return nullptr;
    const auto* status = card.find(kStatusKey);
    if (!status || !status->asString()) return nullptr;
    decoded->status = TestCardStatus::getStatus(*status->asString());
    return decoded;
}

std::vector<plat::Ref<TestBrand>> TestCardsFileManager::getTestBrandList(
    const std::vector<std::string>& brandNames) const {
    std::vector<plat::Ref<TestBrand>> result;
    if (!testBrandList) return result;
    for (const auto& testBrand : *testBrandList) {
        for (const auto& name : brandNames) {
            if (name == testBrand->brand.brandName) {
                result.push_back(testBrand);
                // One match is enough: asking for {"VISA", "VISA"} returns each VISA entry once.
                break;
            }
        }
    }
    return result;
}

}  // namespace vemo
