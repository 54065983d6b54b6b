#pragma once
// How the card-number masking rule (sdk/Util/CardNumberMasking.h) keeps JSON valid: a card number
// written as a bare JSON number inside a JSON document (any sign, fraction, exponent; in its
// exponent; run together with its expiry) becomes a string, and one that runs from a bare value
// into a string becomes that one string. A text that is one number is no JSON document: it gains
// no quotes. Used by that rule only.
// Thread-safety: a QuoteParity belongs to one caller; the functions are pure.

#include "sdk/Util/MaskingChains.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vemo::masking {

// Whether the quotes before `pos` leave it inside a JSON string, counted from where the last
// call stopped (calls come in order).
class QuoteParity {
public:
    bool insideAt(std::string_view text, size_t pos);

private:
    size_t scanned_ = 0;
    size_t backslashes_ = 0;
    bool inside_ = false;
};

// The quotes a masked stretch [begin, end) of a text needs to keep JSON valid. With `open`, a
// quote goes before `from` (the start of the bare number: its minus sign, its digits before the
// exponent, an expiry written before it); with `close`, one goes after `to` (the end of the bare number: its fraction,
// exponent, an expiry written after it).
struct JsonQuotes {
    bool open = false;
    bool close = false;
    size_t from = 0;
    size_t to = 0;
};

// `quotes` must not have been asked past `begin`.
JsonQuotes jsonQuotesFor(std::string_view text, size_t begin, size_t end, QuoteParity& quotes);

// The end of the JSON number whose digits end at `pos`: digits run together with them, its
// fraction, its exponent.
size_t jsonNumberEnd(std::string_view text, size_t pos);

// A chain that is a bare JSON number in exponent form ("4.53914882343643e+15") stands for its
// digits followed by as many zeros as the exponent asks. When those are a card number (12 to 19
// digits, at least 12 written, passing the Luhn check), the number of its written digits that are
// among its last 4 (the others are zeros a writer left out).
std::optional<size_t> exponentCardNumber(std::string_view text, const Chain& chain);

}  // namespace vemo::masking
