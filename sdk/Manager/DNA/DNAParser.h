#pragma once
// Turns the DNA JSON text into a `DNA`: the root members, the categories, the card definitions with
// their inheritance, and the saved cards, in that fixed order. Every fault found is sent as one
// error event (logger "DNAParser", the whole DNA text as the extra "DNA"); a fatal fault ends the
// decoding with a VemoMobError (MOB_003 / MOB_DETAIL_004, or MOB_004 / MOB_DETAIL_006 for another
// version), after the driver's own event "Invalid DNA json". Faults in saved cards are only reported.
// The section readers are public so tests can drive them one by one; only `parserDNA` is meant for
// the rest of the library.
// Thread-safety: decodings run on the main queue one after the other; the copy of the latest DNA
// text that goes with every report is guarded, so reading it from elsewhere is safe.

#include "platform/foundation/Any.h"
#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/DNA.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/DNA/Token.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

class DNAParser {
public:
    DNAParser() = delete;

    static constexpr std::int64_t dnaVersionSupported = 3;

    // The whole decoding. Throws only VemoError (VemoMobError for the library's own codes).
    static plat::Ref<DNA> parserDNA(const std::string& jsonDNA);

    // The DNA text of the latest decoding (empty before the first).
    static std::string dna();
    // What every report carries of it: dna() with saved-card token ids and preset field values
    // replaced by fingerprints (EventRedaction::description).
    static std::string reportedDna();

    // ---- reporting ----------------------------------------------------------------------------
    // One error event: logger "DNAParser", the message, level 1, extra "DNA" = reportedDna().
    static void sendMessageToErrorTracker(const std::string& errorMessage);
    // The same event, then throws VemoMobError MOB_003 / MOB_DETAIL_004.
    [[noreturn]] static void sendToErrorTrackerMessageAndThrowError(const std::string& errorMessage);
    // Throws "Missing required field key <name>" for one required name that is not present.
    static void verifyRequiredJsonKeys(const std::vector<std::string>& required,
                                       const std::vector<std::string>& present);

    // ---- sections -----------------------------------------------------------------------------
    static std::vector<plat::Ref<Category>> extractCategoriesList(const plat::Dict& categories);
    static plat::Ref<Category> constructCategory(const std::string& categoryName, const plat::Dict& categoryInfoDict);
    // The fields of a "fields" object. A field the given card does not hold yet must carry the
    // four flags; unsupported names are dropped (or thrown when required).
    static std::vector<plat::Ref<Field>> getFieldObjectList(const plat::Dict& fields, const Card* card = nullptr);
    // The brand cards of a "cards" object (DEFAULT excluded), inheritance resolved.
    static std::vector<plat::Ref<Card>> addCardsToDNA(const plat::Dict& cardsDict,
                                                      const std::vector<plat::Ref<Field>>& referenceFields);
    static plat::Ref<Card> createCardFromJson(const std::string& cardName, const plat::Dict& cardProperties,
                                              const std::vector<plat::Ref<Field>>& referenceFields);
    static void updateCardFieldList(const plat::Dict& cardFieldDictionaryToParse, Card& cardToUpdate);
    // Orders the card's fields by their position among the supported field names.
    static void sortFieldsInCard(Card& card);
    // The saved cards of a "tokens" object; never throws.
    static std::vector<plat::Ref<Token>> extractTokenList(const plat::Dict& tokens,
                                                          const std::vector<plat::Ref<Card>>& dnaCardList);
    // One saved card, or null when the entry is refused (reported); never throws.
    static plat::Ref<Token> constructToken(const plat::Dict& tokenInfoDict,
                                           const std::vector<plat::Ref<Card>>& cardList);

private:
    // verifyRequiredJsonKeys over the member names of an object, without listing them.
    static void verifyRequiredKeys(const std::vector<std::string>& required, const plat::Dict& object);
    static void setDna(const std::string& text);
    static void verifyDnaVersionIsSupported(const DNA& dna);
};

}  // namespace vemo
