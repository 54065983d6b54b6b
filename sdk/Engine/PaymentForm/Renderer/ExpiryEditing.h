#pragma once
// The expiry-date field's arithmetic for keys typed on a computer's keyboard, as pure functions: the
// digits set the month and the year as the month-and-year keyboard would, and the field shows and
// binds only what they set (never the typed characters themselves).
//  - `partsOf`: what a shown text holds, the digits on either side of its "/"; a part that is the
//    mask's placeholder or not all digits holds nothing ("MM/2027" → {"", "2027"}, "1/YYYY" →
//    {"1", ""});
//  - `textOf`: the text for parts, each empty part showing the mask's placeholder ("1/YYYY",
//    "12/2030", "MM/YYYY"); what the field shows while it edits and what it binds;
//  - `typed`: the parts once the typed characters are applied one by one, or nothing when one is
//    refused (the edit is then refused whole). A digit goes to the month until it is complete,
//    then to the year, and is refused once both are. The month: "0" or "1" waits for a second
//    digit, 2 to 9 is that month ("7" → "07"), "/" after one digit completes it ("1/" → "01").
//    The year: two digits naming an offered year complete it ("30" → "2030"), four digits too; a
//    digit that begins no offered year is refused. A month and year before the current month are
//    refused as the keyboard bars them. "/" is otherwise ignored, any other character refused;
//  - `pasted`: a pasted text (more than one character at once) is a whole date in place of what the
//    field held: the parts typing its characters into an empty field gives, white space around it
//    left out ("12/30", "1230" and "01/2031" give December 2030 and January 2031); nothing when
//    typing them would refuse one (the caller then shows the field's error);
//  - `deleted`: a deletion takes the last digit away (from the year, else the month); a deletion of
//    the whole text takes both parts.
// Offered years are the keyboard's list (four digits each). Thread-safety: pure; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

struct ExpiryEditing {
    ExpiryEditing() = delete;

    struct Parts {
        std::string month;  // "", "0", "1" or "01" to "12"
        std::string year;  // "" or the digits typed so far; four once complete
        bool operator==(const Parts&) const = default;
    };
    struct Today {
        int year;
        int month;
    };

    static Parts partsOf(std::string_view text, std::string_view mask);
    static std::string textOf(const Parts& parts, std::string_view mask);
    static std::optional<Parts> typed(const Parts& parts, std::string_view characters,
                                      const std::vector<std::string>& years, Today today);
    static std::optional<Parts> pasted(std::string_view text, const std::vector<std::string>& years, Today today);
    static Parts deleted(const Parts& parts, bool wholeText);
};

}  // namespace vemo
