#pragma once
// One installment entry of an INSTALLMENTS field, read from the field's values (entry key -> entry
// text). The key is a decimal integer with an optional sign (-1 is the single payment); it is bound
// written back in plain decimal ("03" binds "3"). The text holds colon-separated parts, split at
// its first four colons only (empty parts count; a fifth part keeps any further colons):
//   0 payment count   decimal integer with an optional sign, or anything else (then the label shows)
//   1 amount          an unsigned 64-bit integer in minor units is formatted; any other text is shown as written
//   2 variant flag    an integer, or anything else (absent)
//   3 label           the row text when the payment count is not an integer
//   4 brand           optional: the card brand the entry forces
// A text with fewer than three colons is malformed.
// Values only; any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

struct InstallmentEntry {
    static constexpr std::int64_t kSinglePaymentKey = -1;

    std::int64_t key = 0;
    std::optional<std::int64_t> paymentCount;
    std::string amountText;  // the amount part as written
    std::optional<std::uint64_t> amount;  // the amount part when it is an unsigned integer
    std::optional<std::int64_t> variantFlag;
    std::string label;
    std::optional<std::string> brand;

    // The value bound for the entry: the key in plain decimal.
    std::string keyText() const { return std::to_string(key); }

    // The entry of `key` read from `text`; nothing when the text has fewer than three colons.
    static std::optional<InstallmentEntry> parse(std::int64_t key, std::string_view text);

    // All entries, in ascending order of their integer keys (9 before 10). Reading stops at the
    // first fault; the entries read before it are kept. When two keys give the same integer
    // ("3" and "03") the one that sorts first as text is kept.
    struct List {
        enum class Fault {
            none,
            keyNotInteger,  // a key that is not a decimal integer (nothing is read then)
            tooFewColons,  // an entry text with fewer than three colons
        };
        std::vector<InstallmentEntry> entries;
        Fault fault = Fault::none;
    };
    static List parseAll(const std::map<std::string, std::string>& values);
};

}  // namespace vemo
