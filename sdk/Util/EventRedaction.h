#pragma once
// What error events may carry of the payment's credentials and the payer's data. A formToken pays
// for one payment and a saved card's token id pays with that card, so neither travels in the
// clear: events get their fingerprint (plat::credentialFingerprint: length and the start of the
// SHA-256), which still tells two payments apart and matches a credential seen elsewhere.
// Preset field values of a payment description (e-mail, identity number, a saved card's number
// and expiry) are replaced by their fingerprint too. A server's body travels only as its parsed
// form with the values of the payments in play redacted (sdk/Util/SensitiveValues.h), or as its
// fingerprint and type when it is not JSON: a server or proxy that echoes the request never gets
// the payer's values into an event. Any other text from outside the library (a server's or a
// page's message, an exception's description) goes through `foreignText`.
// Only those texts are redacted: the library's own words and figures around them (messages,
// status codes, lengths, counts, fingerprints, codes) reach the event whole, whatever the payer
// typed. ErrorTracker masks card numbers in everything it sends, and redacts a server error's
// messages itself.
// Thread-safety: pure functions, any thread.

#include <optional>
#include <string>
#include <string_view>

namespace plat {
class Any;
}

namespace vemo {

class EventRedaction {
public:
    EventRedaction() = delete;

    // The fingerprint of a credential, for an extra of its own.
    static std::string fingerprint(std::string_view credential);

    // A createPayment answer with every "formToken" text member (at any depth) replaced by its
    // fingerprint. A text that is not JSON is taken to be a formToken itself and becomes its
    // fingerprint.
    static std::string createPaymentAnswer(std::string_view answer);
    // The same for an answer already read as JSON (`parsed` is `answer` read).
    static std::string createPaymentAnswer(const plat::Any& parsed, std::string_view answer);

    // A payment description (DNA JSON) with every "token", "formToken" and "value" member (at any
    // depth, any type) replaced by its fingerprint. A text that is not a JSON object becomes
    // "unreadable description " and its fingerprint.
    static std::string description(std::string_view dna);

    // A server's body for an event: `parsed` (the body read as JSON, none when it is not) written
    // as JSON with every text and number in it redacted; a body that is not JSON becomes its fingerprint and
    // its content type ("length=…;sha256=…;type=text/html", "type=none" without one). An empty
    // body stays empty.
    static std::string serverBody(const std::optional<plat::Any>& parsed, std::string_view body,
                                  const std::optional<std::string>& contentType);
    // A server's answer object for an event: its descriptive text with every text and number in it
    // redacted.
    static std::string serverAnswer(const plat::Any& answer);
    // A text from outside the library with the values of the payments in play redacted.
    static std::string foreignText(std::string_view text);
};

}  // namespace vemo
