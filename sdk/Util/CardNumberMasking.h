#pragma once
// The library's one card-number masking rule. Every text that leaves the library for an error
// event (message, extras, the error's messages, the server answer) or for the console goes
// through `maskCardNumbers` first; nothing else masks card numbers for those purposes.
//
// What counts as a card number:
//  - digits: any Unicode decimal digit ('0'…'9', full-width, Arabic-Indic…), also written as a
//    JSON escape ("\u0034", "\uff14");
//  - a group: an unbroken run of digits, whatever touches it ("pan4970…", "…0003x", quotes);
//  - separators: strong ones (spaces, tabs, no-break spaces, dashes, dots, slashes; also "\t", "\/"
//    and "\u00a0" inside JSON strings) and weak ones, which also split lists, words and encoded
//    text (newlines, commas, underscores, plus signs, double quotes; "\n" and "\r" inside JSON
//    strings; any separator percent-encoded, "%20", "%2C", "%0A");
//  - a chain: groups of at most 19 digits joined by 1 to 3 separators in any mix. A join is wide
//    when the group before it has 4 or more digits and the group after it 3 or more
//    ("4970 1000 0000 0003", "3782-822463-10005", "4970 100000000003", "6011 0000 0000 0000 004").
// A card number is a group of 12 to 19 digits, or consecutive groups of a chain holding 12 to 19
// digits in all, either joined by wide joins of strong separators only, or with digits that pass
// the Luhn check and joined by the same separators throughout ("49 70 10 00 00 00 00 14",
// "49  70  10 …", "49, 70, …", "4970%201000%20…", "4 9 7 0 …", a JSON list of texts
// ["4970","1000","0000","0014"]), by two joins taking turns, neither a lone point or comma
// ("49-70 10-00 00-00 00-14"), or by wide joins of any separators, changing or not
// ("4970_1000+0000\n0014"). One line break ("\n", "\r\n", their JSON escapes, "%0A", "%0D%0A")
// where a text wraps may stand for one join of such a number, or split one of its groups, when its
// digits pass the Luhn check ("4970 1000 00⏎00 0014", "5555⏎5553 8888 1"). A group of 20 to 25
// digits that is a number passing the Luhn check run together with its expiry (MMYY, or MMYYYY of a
// year 20YY), written after it or before it, holds a card number too: its 12 to 19 digits beside
// the expiry.
// Every stretch of a chain made of card numbers (overlapping ones as one) is replaced by its
// first 4 digits, "<MASKED_SENSITIVE_DATA>" and its last 4 digits (digits as written, a JSON
// escape staying one, separators dropped unless dropping them would finish an escape written just
// before the number, as in "\u00 3 3 …"): at most the first 6 and the last 4 digits of a card number
// ever remain, and a card number written next to other digit groups ("ref 1234 4970 1000 0000 0003")
// never shows its middle digits; an expiry run together with its number stays beside the mask.
// JSON stays valid: a number written as a bare JSON value ({"pan":4970100000000014}) becomes a
// string ({"pan":"4970<MASKED_SENSITIVE_DATA>0014"}), and one running from a bare value into a
// string ([4970,"1000 0000 0014"]) becomes that one string (["4970<MASKED_SENSITIVE_DATA>0014"]).
// Up to 4 digits right after the mask text are the last digits an earlier masking kept, unless a
// number passing the Luhn check starts with them: "<MASKED_SENSITIVE_DATA>4970 1000 0000 0014" is
// a number of its own.
// Left as written: a group of more than 19 digits that is no number with its expiry (long
// identifiers), short groups joined by separators that change otherwise (dates "2026-01-15",
// "15/01/2026", times, amounts "10.00 20.00", timestamps "2026-01-15T10:30:00.123Z", epoch seconds)
// or whose digits fail the Luhn check, groups that no 12-to-19-digit stretch takes in
// ("12345678901 / 98765432109"), anything with fewer than 12 digits.
// Masking is idempotent: a masked text masks to itself (a text is masked again until nothing
// changes, for kept digits that come to stand next to other digits).
// Thread-safety: pure function, any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace vemo {

// The fixed text that stands in for the masked digits.
inline constexpr std::string_view kMaskedSensitiveData = "<MASKED_SENSITIVE_DATA>";

// `text` with every card number masked (see above); invalid UTF-8 is kept byte for byte.
std::string maskCardNumbers(std::string_view text);

// The same for the first `maxBytes` bytes of `text` at most (cut at a character boundary), for
// texts that must stay small. A longer text is cut, masked, and ends with `cutMarker`; a digit
// chain that the cut reaches is dropped whole, so a cut never leaves part of a number in view
// (an escape the cut left unfinished, "\", "\u00", "%2", counts as reaching it).
std::string maskCardNumbers(std::string_view text, size_t maxBytes, std::string_view cutMarker);

}  // namespace vemo
