/*
 * Turns a createPayment answer into its formToken, and a formToken into the DNA it carries.
 * generate runs the whole chain: checkedClusters bounds the size and counts the characters,
 * verifyChecksum compares the CRC-8, decodePayload undoes the base64, and buildDNA hands the JSON
 * text to DNAParser. extractDNA, checkChecksum and extractDNABase64 each run a part of that chain.
 * Offsets count characters, not bytes, so they are applied to a GraphemeClusters and not to the
 * string itself.
 */
#include "sdk/Manager/DNA/DNAGenerator.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Utf.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"

#include <vemo/VemoMobError.h>

#include <array>
#include <cstdint>

namespace vemo {

namespace {

// The minimum keeps the offsets below in range: with 32 characters the checksum covers [0, 28),
// its digits are [28, 30) and the payload is the single character [27, 28).
constexpr size_t kMinimumFormTokenLength = 32;
constexpr size_t kPayloadStart = 27;

constexpr std::array<std::uint8_t, 256> makeCrcTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        // Eight steps, low bit first: for 0x80, seven plain shifts bring the bit down to 0x01, and
        // the eighth shifts it out and leaves 0xB2.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xB2u : crc >> 1;
        table[i] = static_cast<std::uint8_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCrcTable = makeCrcTable();
// Checked while compiling: 0x01 passes through B2, 59, 9E, 4F, 95, F8 and 7C to end at 3E.
static_assert(kCrcTable[0x01] == 0x3E && kCrcTable[0x80] == 0xB2 && kCrcTable[0xFF] == 0x15);

// kCrcTables[k][x]: the table applied k + 1 times. The CRC is linear, so eight bytes fold into one
// step of eight independent lookups (a formToken runs to a few kilobytes).
constexpr std::array<std::array<std::uint8_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint8_t, 256>, 8> tables{};
    tables[0] = kCrcTable;
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t x = 0; x < 256; ++x) tables[k][x] = kCrcTable[tables[k - 1][x]];
    return tables;
}

constexpr auto kCrcTables = makeCrcTables();

[[noreturn]] void throwMalformed() {
    throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kFormTokenMalFormed);
}

// The formToken's characters, counted once, after the check every reading of the formToken
// starts with.
plat::GraphemeClusters checkedClusters(const std::string& formToken) {
    // The byte size is tested before the clusters are counted, so an oversized text costs no
    // counting.
    if (formToken.size() > DNAGenerator::kMaxInputBytes) throwMalformed();
    plat::GraphemeClusters clusters(formToken);
    if (formToken.empty() || clusters.count() < kMinimumFormTokenLength) throwMalformed();
    return clusters;
}

// Relies on the minimum length checked by checkedClusters; with fewer than four characters, length
// - 4 would wrap around, being unsigned.
void verifyChecksum(const plat::GraphemeClusters& clusters) {
    const size_t length = clusters.count();
    const std::string_view expected = clusters.slice(length - 4, length - 2);
    if (plat::toUpper(DNAGenerator::crc8(clusters.slice(0, length - 4))) != plat::toUpper(expected))
        throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kChecksumInvalid);
}

std::string decodePayload(const plat::GraphemeClusters& clusters) {
    const size_t length = clusters.count();
    const std::string_view characters = clusters.slice(kPayloadStart, length - 4);
    // Counted in characters like the offsets, whereas the reserve below needs bytes.
    const size_t count = length - 4 - kPayloadStart;
    std::optional<plat::Bytes> bytes;
    if (count % 4 == 0) {
        bytes = plat::base64Decode(characters, plat::IgnoreUnknown::Yes);
    } else {
        std::string padded;
        padded.reserve(characters.size() + 3);
        // Restores the padding up to a multiple of four: a payload of 30 characters leaves 30 % 4
        // = 2 and gets two '='. Three is the most ever added, hence the reserve.
        padded.append(characters).append(4 - count % 4, '=');
        bytes = plat::base64Decode(padded, plat::IgnoreUnknown::Yes);
    }
    if (!bytes) throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kDNABase64);
    auto text = plat::decodeUtf8Strict(*bytes);
    if (!text) throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kDNABase64);
    // Moved explicitly, since returning *text would copy the string out of the optional.
    return std::move(*text);
}

}  // namespace

std::string DNAGenerator::crc8(std::string_view input) {
    if (input.empty()) return "";
    std::uint8_t crc = 0xFF;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    std::size_t i = 0;
    for (; i + 8 <= input.size(); i += 8) {
        // The eight-bit state fits wholly in the first byte, so only that one is combined with
        // crc. That byte has eight table steps to go and takes table 7; the last has one and takes
        // table 0.
        crc = static_cast<std::uint8_t>(kCrcTables[7][crc ^ bytes[i]] ^ kCrcTables[6][bytes[i + 1]] ^
                                        kCrcTables[5][bytes[i + 2]] ^ kCrcTables[4][bytes[i + 3]] ^
                                        kCrcTables[3][bytes[i + 4]] ^ kCrcTables[2][bytes[i + 5]] ^
                                        kCrcTables[1][bytes[i + 6]] ^ kCrcTables[0][bytes[i + 7]]);
    }
    // Takes the zero to seven bytes left over: "123456789" is one round of eight, then one step
    // here for the '9'.
    for (; i < input.size(); ++i) crc = kCrcTable[crc ^ bytes[i]];
    return plat::hex2Upper(static_cast<std::uint8_t>(crc ^ 0xFF));
}

std::string DNAGenerator::extractFormToken(const std::string& createPaymentResponse) const {
    if (createPaymentResponse.size() > kMaxInputBytes) throwMalformed();  // before any decoding
    // The JSON reader refuses ill-formed UTF-8, so only a text it refuses needs the check.
    auto parsed = plat::parseJson(std::string_view(createPaymentResponse), plat::JsonRead::AllowFragments);
    // A text that is not JSON is taken for a bare formToken and returned as it is, its length and
    // checksum left to generate. JSON that is not an object is refused further down.
    if (!parsed) {
        if (!plat::isValidUtf8(createPaymentResponse)) throwMalformed();
        return createPaymentResponse;
    }

    // Sent before the structure is examined, so an answer refused below has been reported too.
    ErrorTracker::sendWithExtras(
        plat::qualifiedName(*this), "CreatePaymentResponse send in sdk process method", 3, [&] {
            return ErrorTracker::Extras{
                {"CreatePaymentResponse", EventRedaction::createPaymentAnswer(*parsed, createPaymentResponse)}};
        });

    const plat::Dict* root = parsed->asDict();
    if (!root) throwMalformed();
    auto answerIt = root->find(kPayResponseAnswerKey);
    const plat::Dict* answer = answerIt == root->end() ? nullptr : answerIt->second.asDict();
    if (!answer) throwMalformed();

    // Gives nothing both for an absent member and for one that does not read as a string.
    auto text = [&](std::string_view key) -> std::optional<std::string> {
        auto it = answer->find(std::string(key));
        return it == answer->end() ? std::nullopt : it->second.asString();
    };
    // The formToken wins even when an error code stands beside it; the server's error is built
    // only without one, and only its code is mandatory.
    if (auto formToken = text(kPayResponseTokenKey)) return *formToken;
    auto errorCode = text(VemoError::kPayResponseErrorCodeKey);
    if (!errorCode) throwMalformed();
    throw VemoError(errorCode, text(VemoError::kPayResponseErrorMsgKey), text(VemoError::kPayResponseDetailCodeKey),
                    text(VemoError::kPayResponseDetailMsgKey), true);
}

// Keeps each VemoError as thrown, so the caller can tell a checksum fault from a version fault;
// whatever else escapes becomes one general formToken error.
plat::Ref<DNAProtocol> DNAGenerator::generate(const std::string& formToken) const {
    try {
        return buildDNA(extractDNA(formToken));
    } catch (const VemoError&) {
        throw;
    } catch (...) {
        throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kInvalidCreatePaymentResponse);
    }
}

// The checksum comes before the decoding, so a damaged formToken is reported as such and not as
// bad base64. Both steps share one count of the characters.
std::string DNAGenerator::extractDNA(const std::string& formToken) const {
    const auto clusters = checkedClusters(formToken);
    verifyChecksum(clusters);
    return decodePayload(clusters);
}

void DNAGenerator::checkChecksum(const std::string& formToken) const { verifyChecksum(checkedClusters(formToken)); }

// Decodes without comparing the checksum.
std::string DNAGenerator::extractDNABase64(const std::string& formToken) const {
    return decodePayload(checkedClusters(formToken));
}

plat::Ref<DNA> DNAGenerator::buildDNA(const std::string& jsonDNA) const { return DNAParser::parserDNA(jsonDNA); }

std::int64_t DNAGenerator::getDNAVersionSupported() const { return DNAParser::dnaVersionSupported; }

std::optional<std::string> DNAGenerator::extractPlatformId(const std::string& formToken) const {
    const plat::GraphemeClusters clusters(formToken);
    // Throws nothing for a short text, unlike the calls that start with checkedClusters: "ab"
    // gives nothing, "abc" gives "ab".
    if (clusters.count() <= 2) return std::nullopt;
    return std::string(clusters.slice(0, 2));
}

plat::Ref<DNAProtocol> DNAGenerator::transformDNAByCategory(const DNAProtocol& dna, const Category& category) const {
    auto copy = plat::kindOf<DNAProtocol>(dna.clone());
    if (!copy) return nullptr;
    // The brands are set before the loop below reads cardList, so the category's fields go to the
    // cards the copy then lists.
    copy->setBrandsForActiveCategory(category.cardList);
    if (category.fieldList.empty()) return copy;
    for (const auto& card : copy->cardList()) {
        for (const auto& field : category.fieldList) card->updateField(*field);
    }
    return copy;
}

}  // namespace vemo
