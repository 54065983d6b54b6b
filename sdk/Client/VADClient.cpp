/*
 * Creates the client, keeps the last answer for later attempts, builds the signed map handed to
 * the app and reports errors to the tracker. The kept answer and its client-answer text are one
 * unit: they are written together and can be read together under one mutex.
 */
#include "sdk/Client/VADClient.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/JsonMembers.h"
#include "sdk/Util/ErrorTracker.h"

namespace vemo {

// The constructor is protected, so make_shared cannot call it directly; the local derived type
// can, and makes it reachable.
plat::Ref<VADClient> VADClient::create() {
    struct Made : VADClient {};
    return std::make_shared<Made>();
}

plat::Dict VADClient::previousAnswer() const {
    std::lock_guard lock(mutex_);
    return previousAnswer_;
}

void VADClient::setPreviousAnswer(plat::Dict answer) { rememberAnswer(std::move(answer), std::string()); }

// Both values change under one lock, so previousAnswerWithText cannot return an answer with the
// text of another.
void VADClient::rememberAnswer(plat::Dict answer, std::string clientAnswerText) {
    std::lock_guard lock(mutex_);
    previousAnswer_ = std::move(answer);
    previousClientAnswer_ = std::move(clientAnswerText);
}

std::pair<plat::Dict, std::string> VADClient::previousAnswerWithText() const {
    std::lock_guard lock(mutex_);
    return {previousAnswer_, previousClientAnswer_};
}

// Absent members are left out of the map, not set to empty text. The client answer goes in as the
// given text, not written anew from the object, whose only roles here are to supply the type and
// to decide whether the text is included.
VADClient::SignedAnswer VADClient::modifyAnswer(const plat::Dict& answer, const std::string& clientAnswer) const {
    SignedAnswer map;
    if (auto hash = plat::stringMember(answer, kResponseAnswerHashKey)) map[std::string(kHashKeyforReplace)] = *hash;
    if (auto algorithm = plat::stringMember(answer, kResponseAnswerAlgorithmKey)) {
        map[std::string(kAlgorithmKeyforReplace)] = *algorithm;
    }
    if (const plat::Dict* clientAnswerObject = plat::objectMember(answer, kResponseClientAnswerKey)) {
        if (auto type = plat::stringMember(*clientAnswerObject, kResponseAnswerTypeKey)) {
            map[std::string(kAnswerTypeKeyForReplace)] = *type;
        }
        map[std::string(kAnswerKeyForReplace)] = clientAnswer;
    }
    return map;
}

void VADClient::traceError(const VemoError& error, const std::string& serverUrl,
                           const std::optional<std::string>& shopName,
                           const std::optional<std::string>& serverAnswer) const {
    // A missing shop name, address or answer adds no extra at all.
    ErrorTracker::Extras extras;
    if (shopName) extras[std::string(kErrorShopNameLabel)] = *shopName;
    if (!serverUrl.empty()) extras[std::string(kErrorServerLabel)] = serverUrl;
    // The answer travels base64-encoded, where the tracker cannot see it: given redacted
    // (EventRedaction), it is cut and masked as text first.
    if (serverAnswer) {
        extras[std::string(kResponseAnswerKey)] =
            plat::base64Encode(ErrorTracker::checkAndMaskMessage(*serverAnswer, kMaxReportedAnswerBytes));
    }
    ErrorTracker::send(plat::qualifiedName(*this), error.errorMessage(), 1, extras, error);
}

}  // namespace vemo
