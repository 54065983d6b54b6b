#include "sdk/Client/VADClient.h"

#include "platform/foundation/Base64.h"
#include "sdk/Util/ErrorTracker.h"

namespace vemo {

plat::Ref<VADClient> VADClient::create() {
    struct Made : VADClient {};
    return std::make_shared<Made>();
}

plat::Dict VADClient::previousAnswer() const {
    std::lock_guard lock(mutex_);
    return previousAnswer_;
}

void VADClient::setPreviousAnswer(plat::Dict answer) { rememberAnswer(std::move(answer), std::string()); }

void VADClient::rememberAnswer(plat::Dict answer, std::string clientAnswerText) {
    std::lock_guard lock(mutex_);
    previousAnswer_ = std::move(answer);
    previousClientAnswer_ = std::move(clientAnswerText);
}

std::pair<plat::Dict, std::string> VADClient::previousAnswerWithText() const {
    std::lock_guard lock(mutex_);
    return {previousAnswer_, previousClientAnswer_};
}

VADClient::SignedAnswer VADClient::modifyAnswer(const plat::Dict& answer, const std::string& clientAnswer) const {
    SignedAnswer map;
    const auto stringMember = [](const plat::Dict& dict, std::string_view key) -> std::optional<std::string> {
        const auto it = dict.find(std::string(key));
        if (it == dict.end()) return std::nullopt;
        return it->second.asString();
    };
    if (auto hash = stringMember(answer, kResponseAnswerHashKey)) map[std::string(kHashKeyforReplace)] = *hash;
    if (auto algorithm = stringMember(answer, kResponseAnswerAlgorithmKey)) {
        map[std::string(kAlgorithmKeyforReplace)] = *algorithm;
    }
    const auto clientAnswerIt = answer.find(std::string(kResponseClientAnswerKey));
    if (clientAnswerIt != answer.end()) {
        if (const plat::Dict* clientAnswerObject = clientAnswerIt->second.asDict()) {
            if (auto type = stringMember(*clientAnswerObject, kResponseAnswerTypeKey)) {
                map[std::string(kAnswerTypeKeyForReplace)] = *type;
            }
            map[std::string(kAnswerKeyForReplace)] = clientAnswer;
        }
    }
    return map;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string VADClient::maskCardNumbers(std::string_view text) {
    constexpr size_t kMinDigits = 12;
    constexpr size_t kKept = 4;
    constexpr std::string_view kMask = "<MASKED_SENSITIVE_DATA>";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        // A run: digit groups joined by single spaces or dashes.
        size_t end = i;
        std::string digits;
        while (end < text.size()) {
            if (isDigit(text[end])) {
                digits.push_back(text[end++]);
            } else if ((text[end] == ' ' || text[end] == '-') && end + 1 < text.size() && isDigit(text[end + 1])) {
                ++end;
            } else {
                break;
            }
        }
        if (digits.size() >= kMinDigits) {
            out.append(digits, 0, kKept);
            out.append(kMask);
            out.append(digits, digits.size() - kKept, kKept);
        } else {
            out.append(text.substr(i, end - i));
        }
        i = end;
    }
    return out;
}

void VADClient::traceError(const VemoError& error, const std::string& serverUrl,
                           const std::optional<std::string>& shopName,
                           const std::optional<std::string>& serverAnswer) const {
    ErrorTracker::Extras extras;
    if (shopName) extras[std::string(kErrorShopNameLabel)] = *shopName;
    if (!serverUrl.empty()) extras[std::string(kErrorServerLabel)] = serverUrl;
    // The answer travels base64-encoded, where the tracker's own masking cannot see card numbers:
    // they are masked in the text first.
    if (serverAnswer) extras[std::string(kResponseAnswerKey)] = plat::base64Encode(maskCardNumbers(*serverAnswer));
    ErrorTracker::send(plat::qualifiedName(*this), error.errorMessage(), 1, extras, error);
}

}  // namespace vemo
