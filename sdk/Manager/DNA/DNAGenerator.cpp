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

constexpr size_t kMinimumFormTokenLength = 32;
constexpr size_t kPayloadStart = 27;

constexpr std::array<std::uint8_t, 256> makeCrcTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xB2u : crc >> 1;
        table[i] = static_cast<std::uint8_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCrcTable = makeCrcTable();
static_assert(kCrcTable[0x01] == 0x3E && kCrcTable[0x80] == 0xB2 && kCrcTable[0xFF] == 0x15);

[[noreturn]] void throwMalformed() {
    throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kFormTokenMalFormed);
}

// The length in characters, after the check every reading of the formToken starts with.
size_t checkedLength(const std::string& formToken) {
    if (formToken.size() > DNAGenerator::kMaxInputBytes) throwMalformed();
    const size_t length = plat::graphemeCount(formToken);
    if (formToken.empty() || length < kMinimumFormTokenLength) throwMalformed();
    return length;
}

}  // namespace

std::string DNAGenerator::crc8(std::string_view input) {
    if (input.empty()) return "";
    std::uint8_t crc = 0xFF;
    for (unsigned char byte : input) crc = kCrcTable[crc ^ byte];
    return plat::hex2Upper(static_cast<std::uint8_t>(crc ^ 0xFF));
}

std::string DNAGenerator::extractFormToken(const std::string& createPaymentResponse) const {
    if (createPaymentResponse.size() > kMaxInputBytes) throwMalformed();  // before any decoding
    if (!plat::isValidUtf8(createPaymentResponse)) throwMalformed();
    auto parsed = plat::parseJson(std::string_view(createPaymentResponse), plat::JsonRead::AllowFragments);
    if (!parsed) return createPaymentResponse;

    ErrorTracker::send(plat::qualifiedName(*this), "CreatePaymentResponse send in sdk process method", 3,
                       {{"CreatePaymentResponse", EventRedaction::createPaymentAnswer(createPaymentResponse)}});

    const plat::Dict* root = parsed->asDict();
    if (!root) throwMalformed();
    auto answerIt = root->find(kPayResponseAnswerKey);
    const plat::Dict* answer = answerIt == root->end() ? nullptr : answerIt->second.asDict();
    if (!answer) throwMalformed();

    auto text = [&](std::string_view key) -> std::optional<std::string> {
        auto it = answer->find(std::string(key));
        return it == answer->end() ? std::nullopt : it->second.asString();
    };
    if (auto formToken = text(kPayResponseTokenKey)) return *formToken;
    auto errorCode = text(VemoError::kPayResponseErrorCodeKey);
    if (!errorCode) throwMalformed();
    throw VemoError(errorCode, text(VemoError::kPayResponseErrorMsgKey), text(VemoError::kPayResponseDetailCodeKey),
                    text(VemoError::kPayResponseDetailMsgKey), true);
}

plat::Ref<DNAProtocol> DNAGenerator::generate(const std::string& formToken) const {
    try {
        return buildDNA(extractDNA(formToken));
    } catch (const VemoError&) {
        throw;
    } catch (...) {
        throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kInvalidCreatePaymentResponse);
    }
}

std::string DNAGenerator::extractDNA(const std::string& formToken) const {
    checkedLength(formToken);
    checkChecksum(formToken);
    return extractDNABase64(formToken);
}

void DNAGenerator::checkChecksum(const std::string& formToken) const {
    const size_t length = checkedLength(formToken);
    const std::string expected = plat::graphemeSlice(formToken, length - 4, length - 2);
    const std::string covered = plat::graphemeSlice(formToken, 0, length - 4);
    if (plat::toUpper(crc8(covered)) != plat::toUpper(expected))
        throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kChecksumInvalid);
}

std::string DNAGenerator::extractDNABase64(const std::string& formToken) const {
    const size_t length = checkedLength(formToken);
    std::string payload = plat::graphemeSlice(formToken, kPayloadStart, length - 4);
    const size_t characters = length - 4 - kPayloadStart;
    if (characters % 4 != 0) payload.append(4 - characters % 4, '=');
    auto bytes = plat::base64Decode(payload, plat::IgnoreUnknown::Yes);
    if (!bytes) throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kDNABase64);
    auto text = plat::decodeUtf8Strict(*bytes);
    if (!text) throw VemoMobError(ErrorType::kInvalidFormToken, DetailErrorType::kDNABase64);
    return *text;
}

plat::Ref<DNA> DNAGenerator::buildDNA(const std::string& jsonDNA) const { return DNAParser::parserDNA(jsonDNA); }

std::int64_t DNAGenerator::getDNAVersionSupported() const { return DNAParser::dnaVersionSupported; }

std::optional<std::string> DNAGenerator::extractPlatformId(const std::string& formToken) const {
    if (plat::graphemeCount(formToken) <= 2) return std::nullopt;
    return plat::graphemeSlice(formToken, 0, 2);
}

plat::Ref<DNAProtocol> DNAGenerator::transformDNAByCategory(const DNAProtocol& dna, const Category& category) const {
    auto copy = plat::kindOf<DNAProtocol>(dna.clone());
    if (!copy) return nullptr;
    copy->setBrandsForActiveCategory(category.cardList);
    if (category.fieldList.empty()) return copy;
    for (const auto& card : copy->cardList()) {
        for (const auto& field : category.fieldList) card->updateField(*field);
    }
    return copy;
}

}  // namespace vemo
