#pragma once
// The library's one card-number masking rule. Every text that leaves the library for an error
// event (message, extras, the error's messages, the server answer) or for the console goes
// through `maskCardNumbers` first; nothing else masks card numbers for those purposes.
//
//  digit      Any Unicode decimal digit ("4", full-width, Arabic-Indic), also as a JSON escape
//             ("\u0034", a surrogate pair beyond the first plane), one level deep or two ("\\u0034").
//  invisible  A format character nobody sees (U+200B to U+200F, U+2060 to U+2064, U+FEFF, the soft
//             hyphen, direction controls and the Arabic letter mark), plain, escaped or
//             percent-encoded: it counts as nothing, left out of a join; between two digits, an
//             empty join.
//  separator  A space of any kind, a tab, a line break ("\n", "\r\n", U+2028), a dash, dot or slash
//             (ASCII, typographic or full-width), a comma, an underscore, a plus sign, a straight or
//             curly quote; plain, as a JSON escape one level deep or two ("\n", "\\n", "\"", "\\\"",
//             "\u00a0"), as a hex or braced escape ("\xa0", "\xc2\xa0", "\u{a0}"), or as
//             percent-encoded UTF-8 ("%20", "%C2%A0"). Line breaks, commas,
//             underscores, plus signs, quotes and anything percent-encoded are weak: they join only
//             digits that pass the Luhn check.
//  group      An unbroken run of digits, whatever touches it ("pan4970…", "…0003x").
//  join       The separators between two groups: any 3, or at most 32 spaces, 4 other separators and
//             one line break. Narrow: at most 3 separators, none weak. Wide: 4 digits or more before
//             it, 3 or more after it.
//  number     A group of 12 to 19 digits, or consecutive groups holding 12 to 19 digits in all,
//             joined by joins both narrow and wide ("4970 1000 0000 0003", "3782-822463-10005") or,
//             when the digits pass the Luhn check, by one join throughout ("49 70 10 …", a JSON list
//             of texts, a column-aligned log), by two joins taking turns, neither a lone point or
//             comma ("49-70 10-00 …"), or by wide joins. A line break may be where a text wraps: a
//             join also reads without it and the spaces beside it (".\r\n" as "."), and one with
//             nothing else as no join or as a join beside it, the digits passing the Luhn check.
//             Also a Luhn-valid number run together with its expiry (MMYY, or MMYYYY of a year 20YY)
//             in a group of 20 to 25 digits, and a bare JSON number in exponent form whose value is a
//             Luhn-valid number of which at least 12 digits are written ("4.53914882343643e+15").
//  whole      A number of 13 to 19 digits passing the Luhn check, one group or groups joined by narrow,
//             wide joins of strong separators ("4916 2758 3415 9231"). Its neighbours keep their
//             digits: a number that overlaps it and goes on past it must pass the Luhn check, must
//             not go on past a quote and a comma after it ('…9231", 125'), nor take in one group of
//             an amount or a date ("…9231 125.00", "…9231 17/05/2024"), and, starting or ending
//             inside it, must be a whole number of as many digits (sdk/Util/MaskingRuns.h).
//  fraction   At least 12 ASCII digits after a point and a whole part of 1 to 3 digits, no other
//             point beside them ("0.30000000000000004"): no card number, nor part of one.
//  masked     Every stretch of a chain made of numbers (overlapping ones as one) becomes its first 4
//             digits, "<MASKED_SENSITIVE_DATA>" and its last 4 (of an exponent form, those of them
//             written), each digit as written and the separators dropped (unless that finishes an
//             escape begun before them): at most the first 6 and the last 4 digits of a number
//             remain, and an expiry run together with it stays beside the mask.
//  JSON       A number written as a bare JSON number inside a JSON document (its minus sign, fraction
//             or exponent, with its expiry, or as its exponent) becomes a string, and one running
//             from a bare value into a string becomes that one string: masked JSON stays JSON. A
//             text that is one number gains no quotes.
//  kept       A group right after the mask text (4 digits or fewer, or 4 and an expiry) is what
//             masking kept of a number's end, unless a Luhn-valid number starts with it; a group
//             right before it (4 digits, or an expiry and 4) is its start, unless a Luhn-valid number
//             ends with it and the mask text has no kept digits after it.
//  left       Long identifiers (over 19 digits, no number with its expiry), groups joined otherwise
//             (dates "2026-01-15", times, amounts "10.00 20.00", timestamps), or whose digits fail
//             the Luhn check where it is asked, fractions, a whole number's neighbours, and anything
//             with fewer than 12 digits.
// Masking is idempotent: a masked text masks to itself.
// Thread-safety: pure function, any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace vemo {

// The fixed text that stands in for the masked digits.
inline constexpr std::string_view kMaskedSensitiveData = "<MASKED_SENSITIVE_DATA>";

// `text` with every card number masked (see above); invalid UTF-8 is kept byte for byte.
std::string maskCardNumbers(std::string_view text);

// The same at most `maxBytes` long (then `cutMarker`), for texts that must stay small. A longer
// text is masked and cut at a character boundary, never through the mask text; a cut drops the
// digits that could be the head of a card number going on past it (the last group, those before
// it while they hold at most 18 digits, and a number reaching into them; an escape the cut left
// unfinished, "\", "\u00", "%E2%80", counts as reaching it), so it never leaves part of a number
// in view.
std::string maskCardNumbers(std::string_view text, size_t maxBytes, std::string_view cutMarker);

}  // namespace vemo
