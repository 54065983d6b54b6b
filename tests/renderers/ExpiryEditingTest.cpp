// The expiry-date field's arithmetic for keys typed on a computer's keyboard: what a shown text
// holds, the text of a month and year, digits typed one after the other, pastes and deletions.
#include "sdk/Engine/PaymentForm/Renderer/ExpiryEditing.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using Parts = ExpiryEditing::Parts;

// The keyboard's list on 15 May 2027: this year and the 30 after it.
std::vector<std::string> offeredYears() {
    std::vector<std::string> years;
    for (int year = 2027; year <= 2057; ++year) years.push_back(std::to_string(year));
    return years;
}
constexpr ExpiryEditing::Today kMay2027{2027, 5};

TEST(ExpiryEditing, ShownTextsAndTheirParts) {
    struct Case {
        std::string text;
        std::string mask;
        Parts parts;
        bool editingText;  // a text the field shows while it edits: its parts give it back
    };
    const Case cases[] = {
        {"MM/YYYY", "MM/YYYY", {}, true},
        {"", "MM/YYYY", {}, false},
        {"05/YYYY", "MM/YYYY", {"05", ""}, true},
        {"MM/2027", "MM/YYYY", {"", "2027"}, true},
        {"1/YYYY", "MM/YYYY", {"1", ""}, true},
        {"12/3", "MM/YYYY", {"12", "3"}, true},
        {"05/2027", "MM/AAAA", {"05", "2027"}, true},
        {"05/", "MM/YYYY", {"05", ""}, false},  // left with a month only
        {"/2027", "MM/YYYY", {"", "2027"}, false},  // left with a year only
        {"MM/YYYY712/30", "MM/YYYY", {"", ""}, false},  // what the platform's own edit once left
        {"123/2027", "MM/YYYY", {"", "2027"}, false},  // a month of three digits holds none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpiryEditing::partsOf(c.text, c.mask), c.parts) << c.text;
        if (c.editingText) {
            EXPECT_EQ(ExpiryEditing::textOf(c.parts, c.mask), c.text) << c.text;
        }
    }
    EXPECT_EQ(ExpiryEditing::textOf({"", "2031"}, "MM/AAAA"), "MM/2031");
}

TEST(ExpiryEditing, TypedCharactersSetTheMonthThenTheYear) {
    struct Case {
        const char* what;
        Parts start;
        std::string typed;
        std::optional<Parts> expected;  // nothing: refused
    };
    const Case cases[] = {
        {"two month digits", {}, "12", Parts{"12", ""}},
        {"0 or 1 waits for a second digit", {}, "1", Parts{"1", ""}},
        {"2 to 9 is that month", {}, "7", Parts{"07", ""}},
        {"a slash after 1 is January", {}, "1/", Parts{"01", ""}},
        {"a slash after a complete month changes nothing", {"12", ""}, "/", Parts{"12", ""}},
        {"a month above 12", {"1", ""}, "3", std::nullopt},
        {"month 00", {"0", ""}, "0", std::nullopt},
        {"two year digits name an offered year", {"12", ""}, "30", Parts{"12", "2030"}},
        {"a whole date as a person types it", {}, "12/30", Parts{"12", "2030"}},
        {"digits only", {}, "1230", Parts{"12", "2030"}},
        {"four year digits", {}, "12/2031", Parts{"12", "2031"}},
        {"20 begins 2027 to 2057 and waits", {"12", ""}, "20", Parts{"12", "20"}},
        {"a year digit begins no offered year", {"12", ""}, "1", std::nullopt},
        {"a year past the list", {"12", ""}, "2058", std::nullopt},
        {"a year before this one", {"12", ""}, "26", std::nullopt},
        {"a month before now in this year", {"04", ""}, "27", std::nullopt},
        {"this month in this year", {"05", ""}, "27", Parts{"05", "2027"}},
        {"a month before now once this year is set", {"", "2027"}, "04", std::nullopt},
        {"0 waits when months 01 to 09 of this year are still to come", {"", "2027"}, "0", Parts{"0", "2027"}},
        {"a month after a year picked first", {"", "2031"}, "3", Parts{"03", "2031"}},
        {"a complete date takes no more digits", {"12", "2030"}, "1", std::nullopt},
        {"a letter", {}, "a", std::nullopt},
        {"a letter among digits refuses the whole edit", {}, "1a", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryEditing::typed(c.start, c.typed, offeredYears(), kMay2027), c.expected) << c.what;
}

// A paste is a whole date read as typing it into an empty field would be, whatever the field held.
TEST(ExpiryEditing, APastedTextIsReadAsTypingItIntoAnEmptyField) {
    struct Case {
        std::string pasted;
        std::optional<Parts> expected;  // nothing: refused (the field then shows its error)
    };
    const Case cases[] = {
        {"12/30", Parts{"12", "2030"}},
        {"1230", Parts{"12", "2030"}},
        {"01/2031", Parts{"01", "2031"}},
        {"1/30", Parts{"01", "2030"}},
        {" 12/30\n", Parts{"12", "2030"}},  // copied with a line break
        {"\t05/27\r\n", Parts{"05", "2027"}},  // this month
        {"12", Parts{"12", ""}},  // the month alone, as typing it gives
        {"12/30/", Parts{"12", "2030"}},  // a slash after a complete month changes nothing
        {"12-30", std::nullopt},
        {"12 / 30", std::nullopt},
        {"13/30", std::nullopt},
        {"04/27", std::nullopt},  // before this month
        {"12/26", std::nullopt},  // a year gone
        {"12/2058", std::nullopt},  // past the keyboard's years
        {"12/20301", std::nullopt},
        {"Dec 2030", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryEditing::pasted(c.pasted, offeredYears(), kMay2027), c.expected) << "\"" << c.pasted << "\"";
}

TEST(ExpiryEditing, ADeletionTakesTheLastDigitOrEverything) {
    struct Case {
        Parts start;
        bool wholeText;
        Parts expected;
    };
    const Case cases[] = {
        {{"12", "2030"}, false, {"12", "203"}},
        {{"12", "2"}, false, {"12", ""}},
        {{"12", ""}, false, {"1", ""}},
        {{"1", ""}, false, {}},
        {{}, false, {}},
        {{"", "2030"}, false, {"", "203"}},
        {{"12", "2030"}, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryEditing::deleted(c.start, c.wholeText), c.expected)
            << c.start.month << "/" << c.start.year << (c.wholeText ? " whole" : "");
}

}  // namespace
}  // namespace vemo
