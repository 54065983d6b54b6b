/*
 * Maps the status words of a test-card file to simulated payment outcomes, and reads that file's
 * cards. One constant table backs both all and of, while shippedFile loads the text that read can
 * turn into a flat list. Nothing is cached, so each shippedFile call opens the file again.
 */
#include "tools/sim/TestCardOutcomes.h"

#include "platform/foundation/Json.h"
#include "sdk/Manager/TestCards/TestCardsFileManager.h"

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vemo::sim {

namespace {

// Order matters: of falls back to the entry at index 1, so "refused" must stay second.
constexpr std::array<TestCardOutcome, 4> kOutcomes = {{
    {"accepted", false, true, "paid"},
    {"refused", false, false, "refused (ACQ_001)"},
    {"refusedWithStrongAuthentication", true, false, "3-D Secure challenge, then refused (ACQ_001)"},
    {"acceptedWithStrongAuthentication", true, true, "3-D Secure challenge, then paid"},
}};

}  // namespace

std::span<const TestCardOutcome> TestCardOutcomes::all() { return kOutcomes; }

// The match is exact: "accepted" gives paid without a challenge, while "Accepted" falls through to
// the refused entry. The reference points into static storage.
const TestCardOutcome& TestCardOutcomes::of(std::string_view status) {
    for (const auto& outcome : kOutcomes)
        if (outcome.status == status) return outcome;
    return kOutcomes[1];
}

std::vector<ListedTestCard> TestCardOutcomes::read(std::string_view testCardsJson) {
    std::optional<plat::Any> root = plat::parseJson(testCardsJson);
    const plat::Any* groups = root ? root->find("cards") : nullptr;
    // An empty "cards" array passes and gives an empty list; a failed parse or a missing or
    // non-array "cards" throws.
    if (!groups || !groups->asArray()) throw std::runtime_error("simulator: not a test-card file");
    std::vector<ListedTestCard> cards;
    for (const plat::Any& group : *groups->asArray()) {
        const plat::Any* brand = group.find("brand");
        const plat::Any* list = group.find("cards");
        if (!list || !list->asArray()) continue;
        for (const plat::Any& card : *list->asArray()) {
            const plat::Any* pan = card.find("pan");
            const plat::Any* status = card.find("status");
            if (!pan || !pan->asString() || !status || !status->asString()) continue;
            // A missing or non-text brand becomes an empty string and the card is kept.
            cards.push_back({*pan->asString(), brand ? brand->asString().value_or("") : "", *status->asString()});
        }
    }
    return cards;
}

std::string TestCardOutcomes::shippedPath() {
    return std::string(VEMO_BUNDLE_SOURCE_DIR) + "/" + TestCardsFileManager::kCardTestFileName + "." +
           TestCardsFileManager::kCardTestFileExtension;
}

std::string TestCardOutcomes::shippedFile() {
    const std::string path = shippedPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the test cards " + path);
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read the test cards " + path);
    return text.str();
}

}  // namespace vemo::sim
