/*
 * Turns payment and server data into text that error events may carry, in two ways. Credentials
 * and preset values are found by member name: the JSON is parsed, replaceMembers swaps the named
 * members for fingerprints in the tree, and the tree is written back. Server texts are instead
 * handed to SensitiveValues. Where parsing or writing JSON fails, the result falls back to a
 * fingerprint of the whole input, never to the input itself.
 */
#include "sdk/Util/EventRedaction.h"

#include "platform/foundation/Any.h"
#include "platform/foundation/Json.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Util/SensitiveValues.h"

#include <initializer_list>

namespace vemo {

namespace {

constexpr std::string_view kFormTokenKey = "formToken";
constexpr std::string_view kTokenKey = "token";
constexpr std::string_view kValueKey = "value";

// The text a member's value is fingerprinted from: a string as it is, anything else as JSON.
std::string credentialText(const plat::Any& value) {
    // Taken without JSON quotes, so a token inside a document gets the same fingerprint as the
    // bare token passed to fingerprint().
    if (auto text = value.asString()) return *text;
    return plat::writeJsonString(value).value_or(value.description());
}

// Replaces, at any depth, the members named in `keys` (only text ones when `textOnly`).
void replaceMembers(plat::Any& node, std::initializer_list<std::string_view> keys, bool textOnly) {
    if (plat::Dict* dict = node.asDict()) {
        for (auto& [key, member] : *dict) {
            bool named = false;
            for (std::string_view name : keys) named = named || key == name;
            // A named member that is not text is searched instead when textOnly is set:
            // {"formToken":{"formToken":"x"}} keeps the outer object and fingerprints the inner
            // text.
            if (named && (!textOnly || member.asString())) {
                member = plat::Any(plat::credentialFingerprint(credentialText(member)));
            } else {
                replaceMembers(member, keys, textOnly);
            }
        }
    } else if (plat::Array* array = node.asArray()) {
        for (auto& item : *array) replaceMembers(item, keys, textOnly);
    }
}

}  // namespace

std::string EventRedaction::fingerprint(std::string_view credential) { return plat::credentialFingerprint(credential); }

std::string EventRedaction::createPaymentAnswer(std::string_view answer) {
    auto parsed = plat::parseJson(answer, plat::JsonRead::AllowFragments);
    return parsed ? createPaymentAnswer(*parsed, answer) : plat::credentialFingerprint(answer);
}

std::string EventRedaction::createPaymentAnswer(const plat::Any& parsed, std::string_view answer) {
    // AllowFragments lets a bare value such as "abc" or 123 parse. It has no member names to match
    // and would be written out whole, so it is treated as a credential.
    if (!parsed.asDict() && !parsed.asArray()) return plat::credentialFingerprint(answer);
    plat::Any redacted = parsed;
    replaceMembers(redacted, {kFormTokenKey}, true);
    return plat::writeJsonString(redacted).value_or(plat::credentialFingerprint(answer));
}

std::string EventRedaction::description(std::string_view dna) {
    auto parsed = plat::parseJson(dna);
    if (!parsed || !parsed->asDict()) return "unreadable description " + plat::credentialFingerprint(dna);
    replaceMembers(*parsed, {kFormTokenKey, kTokenKey, kValueKey}, false);
    return plat::writeJsonString(*parsed).value_or("unreadable description " + plat::credentialFingerprint(dna));
}

std::string EventRedaction::serverBody(const std::optional<plat::Any>& parsed, std::string_view body,
                                       const std::optional<std::string>& contentType) {
    if (body.empty()) return std::string();
    // Built before the parse result is looked at, because it also stands in when the redacted
    // document cannot be written.
    const std::string described =
        plat::credentialFingerprint(body) + ";type=" + (contentType && !contentType->empty() ? *contentType : "none");
    if (!parsed) return described;
    return plat::writeJsonString(SensitiveValues::redactDocument(*parsed)).value_or(described);
}

std::string EventRedaction::serverAnswer(const plat::Any& answer) {
    return SensitiveValues::redactDocument(answer).description();
}

std::string EventRedaction::foreignText(std::string_view text) { return SensitiveValues::redact(text); }

}  // namespace vemo
