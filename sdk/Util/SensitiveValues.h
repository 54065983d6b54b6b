#pragma once
// The values of the payments in play that no error event and no console line may show: what the
// payer typed or the form holds (card number, expiry date, security code, holder fields, saved
// cards' token ids) and the payment's credentials (its formToken).
//
// The owner of a payment (its server configuration, VADConfig) holds one set for as long as the
// payment lives and adds the values as they become known; the set forgets them when it goes.
// What an event or a console line carries from outside the library (a server's body and
// messages, a page's answer) passes through `redact` or `redactDocument` where it enters the event
// (sdk/Util/EventRedaction.h). The library's own words and figures (messages, status codes,
// lengths, counts, fingerprints, codes) never do: a security code equal to an HTTP status or a
// length must not show through a redaction there.
// `redact` replaces each value of every living set by `kRedacted` wherever it stands as a whole:
// not inside a longer run of digits (for a value that starts or ends with a digit) or of letters
// and digits (for a value that starts or ends with a letter). It is found as written, JSON-escaped
// ("11\/2031", "Jos\u00e9") and percent-encoded ("11%2F2031"), ignoring ASCII case; in a document,
// also as a JSON number (a security code 739 sent back as 739, 073 as 73). Values shorter than `kMinLength`
// are not kept: they would blank out unrelated text.
//
// Thread-safety: every operation may be called from any thread.

#include "platform/foundation/Any.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class SensitiveValues {
public:
    // What stands in for a redacted value.
    static constexpr std::string_view kRedacted = "<REDACTED>";
    static constexpr size_t kMinLength = 3;

    // A new, empty set, redacted from every text while it lives.
    static std::shared_ptr<SensitiveValues> create();
    ~SensitiveValues();
    SensitiveValues(const SensitiveValues&) = delete;
    SensitiveValues& operator=(const SensitiveValues&) = delete;

    // Keeps `value` (ignored when shorter than kMinLength).
    void add(std::string_view value);

    // `text` with every value of every living set redacted.
    static std::string redact(std::string_view text);
    // The same for every text inside `value` (strings, dictionary keys), at any depth; a number
    // written as one of the values becomes the text `kRedacted`.
    static plat::Any redactDocument(const plat::Any& value);

private:
    SensitiveValues() = default;

    std::vector<std::string> values_;  // guarded by the registry's lock
};

}  // namespace vemo
