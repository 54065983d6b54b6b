/*
 * Builds a DNA from its JSON text: version, categories, card definitions and saved cards.
 * parserDNA drives the steps in a fixed order, since cards inherit the DEFAULT card's fields and
 * saved cards are built from finished cards. Faults come in two grades: some are reported and the
 * faulty item is skipped, others are reported and thrown, which ends the parsing. The text being
 * parsed is kept in a process-wide state behind a mutex, from which the reports take their
 * description.
 */
#include "sdk/Manager/DNA/DNAParser.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"
#include "platform/foundation/JsonMembers.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/Strings.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/Brand.h"
#include "sdk/Model/DNA/FieldKinds.h"
#include "sdk/Model/DNA/JSONField.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"

#include <vemo/VemoMobError.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace vemo {

namespace {

const std::string kLogger = "DNAParser";
const std::string kInvalidDNAJson = "Invalid DNA json";

// The last description handed to the decoder, kept for the error reports of the process. Made at
// first use (a plat::Once, forgotten by the tests' process reset like every class-wide state).
struct DnaState {
    // Not recursive: what runs while it is held must not come back to dna, setDna or reportedDna.
    std::mutex mutex;  // guards text and reported: a decoding and a report may run on two queues
    std::string text;
    // The reported form of text (credentials and preset values fingerprinted), made on the first
    // report of a decoding.
    std::optional<std::string> reported;
};

// The static is initialised at the first call, which the language makes thread-safe. The reference
// comes back unlocked, so the caller takes the mutex before touching the members.
DnaState& dnaState() {
    static plat::Permanent<plat::Once<std::shared_ptr<DnaState>>> once([] { return std::make_shared<DnaState>(); });
    return *once->get();
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The field object decoded, or nothing when it is not an object or a member has the wrong type.
std::optional<JSONField> decodeFieldObject(const plat::Any& value) {
    // Nothing is reported here; the caller decides whether an unreadable field matters.
    if (!value.asDict()) return std::nullopt;
    try {
        return JSONField::decode(value);
    } catch (const plat::DecodeError&) {
        return std::nullopt;
    }
}

// Leaves the guarded block of the driver for the structural faults of the cards section.
struct CardsSectionFault {};

VemoMobError invalidJsonError() { return VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kInvalidJSON); }

}  // namespace

// ---- state and reporting ----------------------------------------------------------------------

std::string DNAParser::dna() {
    auto& state = dnaState();
    std::lock_guard lock(state.mutex);
    return state.text;
}

// Text and cached description change under one lock, so a report cannot pair the new text with the
// description of the one before.
void DNAParser::setDna(const std::string& text) {
    auto& state = dnaState();
    std::lock_guard lock(state.mutex);
    state.text = text;
    state.reported.reset();
}

std::string DNAParser::reportedDna() {
    auto& state = dnaState();
    std::lock_guard lock(state.mutex);
    // Made once per text and reused, as one parsing may send several reports.
    if (!state.reported) state.reported = EventRedaction::description(state.text);
    return *state.reported;
}

void DNAParser::sendMessageToErrorTracker(const std::string& errorMessage) {
    // The description is asked for inside the callable, so merely calling this function does not
    // build it.
    ErrorTracker::sendWithExtras(kLogger, errorMessage, 1, [] { return ErrorTracker::Extras{{"DNA", reportedDna()}}; });
}

// Never returns. Callers count on that and dereference, right after the call, the pointer they
// have just found null.
void DNAParser::sendToErrorTrackerMessageAndThrowError(const std::string& errorMessage) {
    sendMessageToErrorTracker(errorMessage);
    throw invalidJsonError();
}

void DNAParser::verifyRequiredJsonKeys(const std::vector<std::string>& required,
                                       const std::vector<std::string>& present) {
    for (const auto& name : required) {
        if (!contains(present, name)) sendToErrorTrackerMessageAndThrowError("Missing required field key " + name);
    }
}

// Looks at presence only, so a member holding null passes. The first absent name, in the order of
// the required list, ends the parsing.
void DNAParser::verifyRequiredKeys(const std::vector<std::string>& required, const plat::Dict& object) {
    for (const auto& name : required) {
        if (object.find(name) == object.end())
            sendToErrorTrackerMessageAndThrowError("Missing required field key " + name);
    }
}

// Compares for equality, so an older version is refused like a newer one. The error has its own
// type, which parserDNA lets through unchanged.
void DNAParser::verifyDnaVersionIsSupported(const DNA& dna) {
    if (dna.version() == dnaVersionSupported) return;
    sendMessageToErrorTracker("Invalid DNA version. " + std::to_string(dna.version()) + " instead of " +
                              std::to_string(dnaVersionSupported));
    throw VemoMobError(ErrorType::kInvalidFormTokenVersion, DetailErrorType::kInvalidFormTokenVersion);
}

// ---- driver -----------------------------------------------------------------------------------

plat::Ref<DNA> DNAParser::parserDNA(const std::string& jsonDNA) {
    // Set before anything can fail, so the reports below describe this text and not the one parsed
    // before.
    setDna(jsonDNA);
    try {
        // The Dict pointers used below point into root, which therefore has to live until the DNA
        // is built.
        auto root = plat::parseJson(std::string_view(jsonDNA));
        if (!root) throw std::runtime_error("not JSON");
        const plat::Dict* rootDict = root->asDict();
        if (!rootDict)
            sendToErrorTrackerMessageAndThrowError("Cards must contain at least DEFAULT and another card definition");

        // Done before the decoding, so an absent member is reported by its name rather than as a
        // general decoding failure.
        verifyRequiredKeys(DNAParserConstant::kDNARequiredRootFieldList, *rootDict);
        auto dna = DNA::decode(*root);
        // Precedes the sections, so a DNA of another version fails with the version error before
        // its cards are read.
        verifyDnaVersionIsSupported(*dna);

        // A DNA that names no API version counts as "V4".
        dna->setApiVersion(plat::stringMember(*rootDict, DNAParserConstant::apiVersion).value_or("V4"));

        if (const auto* categories = plat::objectMember(*rootDict, DNAParserConstant::kJSONCategoryKey))
            dna->setCategoryList(extractCategoriesList(*categories));

        const auto* cards = plat::objectMember(*rootDict, DNAParserConstant::kJSONCardKey);
        const auto* defaultCard = cards ? plat::objectMember(*cards, DNAParserConstant::kJSONDefaultKey) : nullptr;
        const auto* defaultFields =
            defaultCard ? plat::objectMember(*defaultCard, DNAParserConstant::kJSONFieldKey) : nullptr;
        // The size counts entries, not usable cards: DEFAULT alone is refused, while DEFAULT
        // beside a card that cannot be built passes and leaves the default definition as the only
        // card.
        if (!cards || !defaultCard || cards->size() < 2 || !defaultFields) throw CardsSectionFault{};
        verifyRequiredKeys(DNAParserConstant::kRequiredDefaultFields, *defaultFields);
        // No card is given, so the DEFAULT card's fields each have to bring the full set of
        // required properties; the other cards may then state only what differs.
        auto referenceFields = getFieldObjectList(*defaultFields);
        auto cardList = addCardsToDNA(*cards, referenceFields);
        auto defaultCardDefinition = std::make_shared<Card>();
        defaultCardDefinition->brandName = Brand::kDefaultBrand.brandName;
        defaultCardDefinition->fieldList = referenceFields;
        // Sorts this card's own list; the order of referenceFields stays as it was read.
        sortFieldsInCard(*defaultCardDefinition);
        // Added under the default brand name, by which constructToken finds it for a saved card
        // whose brand has no definition.
        cardList.push_back(defaultCardDefinition);
        dna->setCardList(std::move(cardList));

        // Comes after setCardList because the saved cards are built from dna->cardList(). A DNA
        // without this section is valid.
        if (const auto* tokens = plat::objectMember(*rootDict, DNAParserConstant::kJSONTokensKey)) {
            auto forced = tokens->find(DNAParserConstant::kForceTokenKey);
            if (forced != tokens->end()) {
                // A value that is not a boolean is passed over, leaving the flag as it was.
                if (auto flag = forced->second.asBool()) dna->setForceToken(*flag);
            }
            dna->setTokenList(extractTokenList(*tokens, dna->cardList()));
        }
        return dna;
    } catch (const CardsSectionFault&) {
        sendMessageToErrorTracker(kInvalidDNAJson);
        throw invalidJsonError();
    } catch (const VemoError&) {
        // A fault already reported in detail gets this general report as well. The bare throw
        // keeps the error's own type and code, the version error's included.
        sendMessageToErrorTracker(kInvalidDNAJson);
        throw;
    } catch (...) {
        // Reached by text that is not JSON and by decoding errors; both leave as the invalid JSON
        // error.
        sendMessageToErrorTracker(kInvalidDNAJson);
        throw invalidJsonError();
    }
}

// ---- categories -------------------------------------------------------------------------------

std::vector<plat::Ref<Category>> DNAParser::extractCategoriesList(const plat::Dict& categories) {
    std::vector<plat::Ref<Category>> result;
    for (const auto& [name, value] : categories) {
        // An unknown category name ends the whole parsing, whatever its value, while a known one
        // whose value is not an object is just left out.
        if (!contains(DNAParserConstant::kSupportedCategoryList, name))
            sendToErrorTrackerMessageAndThrowError("Category name " + name + " not recognized");
        const plat::Dict* info = value.asDict();
        if (!info) continue;
        result.push_back(constructCategory(name, *info));
    }
    return result;
}

plat::Ref<Category> DNAParser::constructCategory(const std::string& categoryName, const plat::Dict& categoryInfoDict) {
    auto appId = plat::stringMember(categoryInfoDict, DNAParserConstant::kCategoryAppId);
    // The appId is the one property a category cannot do without; the brands and the fields below
    // are optional.
    if (!appId) sendToErrorTrackerMessageAndThrowError("Required property appId not exist in category " + categoryName);
    auto category = std::make_shared<Category>(categoryName, getCategoryByName(*appId));

    auto param = categoryInfoDict.find(DNAParserConstant::kCategoryParam);
    if (param != categoryInfoDict.end()) {
        if (const plat::Array* brands = param->second.asArray()) {
            std::vector<std::string> names;
            // All or nothing: the names are gathered first, so a list such as ["VISA", 3] adds no
            // brand at all instead of half of them.
            bool allStrings = true;
            for (const auto& brand : *brands) {
                auto name = brand.asString();
                if (!name) {
                    allStrings = false;
                    break;
                }
                names.push_back(std::move(*name));
            }
            if (allStrings) {
                for (const auto& name : names) category->addCard(name);
            }
        }
    }

    if (const auto* fields = plat::objectMember(categoryInfoDict, DNAParserConstant::kJSONFieldKey)) {
        for (const auto& [fieldName, value] : *fields) {
            // Unsupported or unreadable fields are dropped here without a report, even one marked
            // required, unlike in getFieldObjectList.
            if (!contains(supportedFieldNames(), fieldName)) continue;
            auto json = decodeFieldObject(value);
            if (!json) continue;
            // The member's key becomes the name, whatever the field object held.
            json->name = fieldName;
            category->addField(Field::from(*json, fieldName));
        }
    }
    return category;
}

// ---- field lists --------------------------------------------------------------------------------

std::vector<plat::Ref<Field>> DNAParser::getFieldObjectList(const plat::Dict& fields, const Card* card) {
    std::vector<plat::Ref<Field>> result;
    for (const auto& [name, value] : fields) {
        // A field the card already has may be given in part, for example with nothing but its
        // required flag. A new one must be an object with all the required properties, otherwise
        // the parsing ends.
        const bool isNew = !(card && card->isFieldExist(name));
        if (isNew) {
            const plat::Dict* object = value.asDict();
            if (!object) sendToErrorTrackerMessageAndThrowError("Invalid DNA JSON");
            verifyRequiredKeys(DNAParserConstant::kRequiredPropertyInFieldList, *object);
        }
        auto json = decodeFieldObject(value);
        // Met when a member has the wrong type, or when an override of an existing field is not an
        // object; the field is skipped and the others are kept.
        if (!json) {
            sendMessageToErrorTracker("Cannot parse a field, check the DNA format");
            continue;
        }
        auto field = Field::from(*json, name);
        // A field outside the supported names is tolerated only if it is not required, an absent
        // flag counting as not required. A required one ends the parsing.
        if (contains(supportedFieldNames(), field->fieldName)) {
            result.push_back(field);
        } else if (json->required.value_or(false)) {
            sendToErrorTrackerMessageAndThrowError("Unknow required field " + name);
        } else {
            sendMessageToErrorTracker("Unknow required field " + name);
        }
    }
    return result;
}

// ---- card definitions ---------------------------------------------------------------------------

std::vector<plat::Ref<Card>> DNAParser::addCardsToDNA(const plat::Dict& cardsDict,
                                                      const std::vector<plat::Ref<Field>>& referenceFields) {
    const std::string& defaultName = DNAParserConstant::kJSONDefaultKey;
    const std::string inheritFromDefaultPrefixed = DNAParserConstant::kJSONCardInheritancePrefix + defaultName;

    std::vector<plat::Ref<Card>> cardList;
    std::map<std::string, plat::Ref<Card>> builtByName;  // first card of each name
    auto append = [&](plat::Ref<Card> card) {
        // Goes before the move, which would leave card empty. emplace does not overwrite, so the
        // first card of a name stays the one others inherit from.
        builtByName.emplace(card->brandName, card);
        cardList.push_back(std::move(card));
    };

    // Cards waiting for their parent: name, object and parent name, in visiting order.
    struct Pending {
        std::string name;
        // Points into cardsDict, which outlives the list.
        const plat::Dict* object;
        std::string parent;
    };
    std::vector<Pending> pending;

    for (const auto& [name, value] : cardsDict) {
        if (name == defaultName) continue;
        if (name.empty()) sendToErrorTrackerMessageAndThrowError("Empty card name found");
        const plat::Dict* object = value.asDict();
        auto copyFrom = object ? plat::stringMember(*object, DNAParserConstant::kJSONCardInheritanceKey) : std::nullopt;
        // Also the way out for a value that is not an object: the card is reported and left out,
        // and those that inherit from it will find no parent.
        if (!copyFrom) {
            sendMessageToErrorTracker("Property COPY_FROM doesn't exist for " + name);
            continue;
        }
        // Only an exact reference to the DEFAULT card inherits from it ("VISA_DEFAULT" is a card).
        if (*copyFrom == defaultName || *copyFrom == inheritFromDefaultPrefixed) {
            // Built at once, since the DEFAULT fields are ready, so such cards come first in the
            // result, ahead of those that inherit from another card.
            auto card = createCardFromJson(name, *object, referenceFields);
            sortFieldsInCard(*card);
            append(std::move(card));
        } else {
            pending.push_back(
                {name, object, plat::replaceAll(*copyFrom, DNAParserConstant::kJSONCardInheritancePrefix, "")});
        }
    }

    // Chains of any depth resolve whatever the visiting order: repeat until a round builds nothing.
    bool progress = true;
    // Take A from B, B from C and C from DEFAULT, visited in that order. C is built above; the
    // first round keeps A waiting and builds B, the second builds A. Each round that goes on has
    // removed at least one entry, so the loop ends, also for a cycle.
    while (progress && !pending.empty()) {
        progress = false;
        std::vector<Pending> stillPending;
        for (auto& entry : pending) {
            auto parent = builtByName.find(entry.parent);
            if (parent == builtByName.end()) {
                stillPending.push_back(std::move(entry));
                continue;
            }
            // The parent is complete by now, its own inherited fields included, so one level of
            // copying is enough at each step.
            auto card = createCardFromJson(entry.name, *entry.object, parent->second->fieldList);
            sortFieldsInCard(*card);
            // Visible at once to the entries after it in the same round.
            append(std::move(card));
            progress = true;
        }
        pending = std::move(stillPending);
    }
    // What is left has a missing parent or sits in a cycle.
    for (const auto& entry : pending) {
        // Reported and dropped; the rest of the DNA stays usable.
        sendMessageToErrorTracker("Card is not heritable because referenceCardName " + entry.parent +
                                  " doesn't exist in parsed cards");
    }
    return cardList;
}

plat::Ref<Card> DNAParser::createCardFromJson(const std::string& cardName, const plat::Dict& cardProperties,
                                              const std::vector<plat::Ref<Field>>& referenceFields) {
    auto card = std::make_shared<Card>();
    card->brandName = cardName;
    // The inherited fields go in first, so that the card's own can then be told apart as new or
    // overriding.
    card->setFieldList(referenceFields);

    const auto* fields = plat::objectMember(cardProperties, DNAParserConstant::kJSONFieldKey);
    if (!fields) return card;
    // Has to precede the installment step, which looks the field up on the card and would miss one
    // that the card itself introduces.
    updateCardFieldList(*fields, *card);

    const auto* installments = plat::objectMember(*fields, DNAParserConstant::kFieldInstallmentNumber);
    if (installments) {
        auto values = installments->find(DNAParserConstant::kValues);
        if (values != installments->end()) {
            // Stays empty unless the values are an object whose labels are all strings; a single
            // other label discards the whole set. An empty object still counts, and replaces the
            // values with none.
            std::optional<std::map<std::string, std::string>> choices;
            if (const plat::Dict* dict = values->second.asDict()) {
                choices.emplace();
                for (const auto& [code, label] : *dict) {
                    auto text = label.asString();
                    if (!text) {
                        choices.reset();
                        break;
                    }
                    choices->emplace(code, std::move(*text));
                }
            }
            auto installmentField = card->getField(DNAParserConstant::kFieldInstallmentNumber);
            // Otherwise the field keeps the values it had, and the report is also sent when the
            // card has no such field.
            if (choices && installmentField)
                installmentField->values = std::move(*choices);
            else
                sendMessageToErrorTracker("ParsingDNA: installment values cannot be cast to [String: String]");
        }
    }
    return card;
}

void DNAParser::updateCardFieldList(const plat::Dict& cardFieldDictionaryToParse, Card& cardToUpdate) {
    // The whole list is made before the first field is merged, so whether a field is new is judged
    // against the inherited fields alone.
    for (const auto& field : getFieldObjectList(cardFieldDictionaryToParse, &cardToUpdate))
        cardToUpdate.addOrUpdateField(field);
}

void DNAParser::sortFieldsInCard(Card& card) {
    const auto& order = supportedFieldNames();
    // Each field's position found once, then a stable sort by it (a card holds a handful of fields).
    std::vector<std::pair<size_t, plat::Ref<Field>>> keyed;
    keyed.reserve(card.fieldList.size());
    for (auto& field : card.fieldList) {
        // A name outside the order gets order.size() and so goes last. With the order a, b, c and
        // the fields c, x, a, the positions are 2, 3, 0 and the result is a, c, x.
        const auto position =
            static_cast<size_t>(std::find(order.begin(), order.end(), field->fieldName) - order.begin());
        keyed.emplace_back(position, std::move(field));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The references were moved out above, so each slot is refilled here; the number of fields
    // does not change.
    for (size_t i = 0; i < keyed.size(); ++i) card.fieldList[i] = std::move(keyed[i].second);
}

// ---- saved cards --------------------------------------------------------------------------------

std::vector<plat::Ref<Token>> DNAParser::extractTokenList(const plat::Dict& tokens,
                                                          const std::vector<plat::Ref<Card>>& dnaCardList) {
    std::vector<plat::Ref<Token>> result;
    auto cards = tokens.find(DNAParserConstant::kJSONCardKey);
    const plat::Array* entries = cards == tokens.end() ? nullptr : cards->second.asArray();
    // Saved cards are optional content: without a list the result is empty and the parsing goes
    // on.
    if (!entries) {
        sendMessageToErrorTracker("Card key not found in json token dictionary");
        return result;
    }
    for (const auto& entry : *entries) {
        const plat::Dict* info = entry.asDict();
        if (!info) {
            sendMessageToErrorTracker("Token identify value not found in json");
            // Ends the reading here, keeping the tokens already made. A token that constructToken
            // refuses is left out alone, and the next entry is read.
            break;
        }
        if (auto token = constructToken(*info, dnaCardList)) result.push_back(std::move(token));
    }
    return result;
}

// Makes one saved card by laying its fields over a copy of its brand's definition. Whatever is
// missing gives null rather than an exception, so one bad token does not cost the payment its DNA.
plat::Ref<Token> DNAParser::constructToken(const plat::Dict& tokenInfoDict,
                                           const std::vector<plat::Ref<Card>>& cardList) {
    auto brand = plat::stringMember(tokenInfoDict, DNAParserConstant::kBrand);
    if (!brand) {
        sendMessageToErrorTracker("Brand value not found in json");
        return nullptr;
    }

    const std::string& defaultName = Brand::kDefaultBrand.brandName;
    plat::Ref<Card> definition;
    for (const auto& card : cardList) {
        // An exact match on the brand comes first; the default definition is sought only when no
        // card has that name.
        if (card->brandName == *brand) {
            definition = card;
            break;
        }
    }
    if (!definition) {
        for (const auto& card : cardList) {
            if (card->brandName == defaultName) {
                definition = card;
                break;
            }
        }
    }
    if (!definition) {
        sendMessageToErrorTracker("Associated brand to token not found in DNA card list");
        return nullptr;
    }

    // Works on a copy, because the brand name is changed below and the token's fields are merged
    // into it.
    auto tokenCard = definition->copy();
    // With the default definition, the copy takes its name from the brand catalogue: a brand the
    // DNA does not define but the catalogue knows keeps the default fields under its own name.
    if (tokenCard->brandName == defaultName) {
        const BrandEntry entry = Brand::getBrand(*brand);
        if (entry.brandName == defaultName) return nullptr;  // the catalogue has reported it, or "DEFAULT"
        tokenCard->brandName = entry.brandName;
    }

    auto tokenId = plat::stringMember(tokenInfoDict, DNAParserConstant::kToken);
    if (!tokenId) {
        sendMessageToErrorTracker("Token identify value not found in json");
        return nullptr;
    }
    const auto* fields = plat::objectMember(tokenInfoDict, DNAParserConstant::kJSONFieldKey);
    if (!fields) {
        sendMessageToErrorTracker("Field value not found in json");
        return nullptr;
    }
    // Tests for the member only; whether it carries a value is seen once it is decoded in the
    // loop.
    if (fields->find(DNAParserConstant::kFieldPanKey) == fields->end()) {
        sendMessageToErrorTracker("PAN field not found in json Token");
        return nullptr;
    }

    for (const auto& [name, value] : *fields) {
        auto json = decodeFieldObject(value);
        if (!json) continue;
        auto field = Field::from(*json, name);
        // A value that came with the token is not for the payer to edit; a field with none, or an
        // empty one, keeps the setting it was decoded with.
        if (field->value && !field->value->empty()) field->readOnly = true;
        if (field->fieldName == DNAParserConstant::kFieldDoRegister) field->hidden = true;
        if (field->fieldName == DNAParserConstant::kFieldPanKey && !field->value) {
            sendMessageToErrorTracker("Value not found in pan field");
            return nullptr;
        }
        // Applies only when the token lists the field: one without any expiry date member is
        // accepted.
        if (field->fieldName == DNAParserConstant::kFieldExpiryDateKey && !field->value) {
            sendMessageToErrorTracker("Value not found in expiryDate field");
            return nullptr;
        }
        // Merged last, once the flags are set, so the card receives the field in its final form.
        tokenCard->addOrUpdateField(field);
    }
    return std::make_shared<Token>(*tokenId, tokenCard);
}

}  // namespace vemo
