// The library's one card-number masking rule (sdk/Util/CardNumberMasking.h), as error events, the
// answer extra and the console see it.
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/ErrorTracker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vemo::ErrorTracker;
using vemo::maskCardNumbers;

const std::string M = "<MASKED_SENSITIVE_DATA>";

struct Case {
    std::string given;
    std::string masked;
};

TEST(CardNumberMasking, Table) {
    const std::string nbsp = "\u00a0";
    const std::string fullWidth4970 = "\uff14\uff19\uff17\uff10";  // "４９７０"
    const std::string fullWidth0003 = "\uff10\uff10\uff10\uff13";
    const std::vector<Case> cases = {
        {"", ""},
        {"no digits at all", "no digits at all"},
        // One run: 12 to 19 digits are masked, 11 and 20 or more are not (long identifiers).
        {"pan 12345678901 end", "pan 12345678901 end"},
        {"pan 123456789012 end", "pan 1234" + M + "9012 end"},
        {"pan 4970100000000003 end", "pan 4970" + M + "0003 end"},
        {"4970100000000003", "4970" + M + "0003"},
        {"pan 1234567890123456789 end", "pan 1234" + M + "6789 end"},
        {"id 12345678901234567890 end", "id 12345678901234567890 end"},
        // Whatever touches the run: letters, underscores, punctuation, quotes.
        {"pan4970100000000003", "pan4970" + M + "0003"},
        {"4970100000000003x", "4970" + M + "0003x"},
        {"_4970100000000003_", "_4970" + M + "0003_"},
        {"é4970100000000003", "é4970" + M + "0003"},
        {"4970100000000003.25", "4970" + M + "0003.25"},
        {"(4970100000000003)", "(4970" + M + "0003)"},
        {"4970100000000003 and 5017670000006700", "4970" + M + "0003 and 5017" + M + "6700"},
        // Groups split by spaces, tabs, no-break spaces, dashes, dots, slashes, in any mix.
        {"card 4970 1000 0000 0003 used", "card 4970" + M + "0003 used"},
        {"card 4970-1000-0000-0003 used", "card 4970" + M + "0003 used"},
        {"card 4970.1000.0000.0003", "card 4970" + M + "0003"},
        {"card 4970/1000/0000/0003", "card 4970" + M + "0003"},
        {"card 4970\t1000\t0000\t0003", "card 4970" + M + "0003"},
        {"card 4970" + nbsp + "1000" + nbsp + "0000" + nbsp + "0003", "card 4970" + M + "0003"},
        {"card 4970 - 1000 --0000 / 0003", "card 4970" + M + "0003"},
        {"card 4970\u2013"
         "1000\u2014"
         "0000\u2212"
         "0003",
         "card 4970" + M + "0003"},
        {"4970  1000  0000  0003", "4970" + M + "0003"},
        {"amex 3782 822463 10005", "amex 3782" + M + "0005"},
        {"19 digits 6011 0000 0000 0000 004", "19 digits 6011" + M + "0004"},
        {"12 digits 1234 5678 9012", "12 digits 1234" + M + "9012"},
        // The two masking routines of old combined into 12 of 16 digits shown.
        {"4970 100000000003", "4970" + M + "0003"},
        {"4970 1000 00000003", "4970" + M + "0003"},
        {"x4970 1000 0000 0003y", "x4970" + M + "0003y"},
        // A card number written next to other groups: the chain is masked whole, middle digits
        // never show.
        {"ref 1234 4970 1000 0000 0003", "ref 1234" + M + "0003"},
        {"20 digits 1234 5678 9012 3456 7890", "20 digits 1234" + M + "7890"},
        {"4970 1000 0000 0003 12/26", "4970" + M + "0003 12/26"},
        // Groups of any size joined by one and the same single separator: masked when the digits
        // pass the Luhn check (pairs, single digits, threes and a one-digit end).
        {"card 49 70 10 00 00 00 00 14 used", "card 4970" + M + "0014 used"},
        {"card 49-70-10-00-00-00-00-14", "card 4970" + M + "0014"},
        {"card 49" + nbsp + "70" + nbsp + "10" + nbsp + "00" + nbsp + "00" + nbsp + "00" + nbsp + "00" + nbsp + "14",
         "card 4970" + M + "0014"},
        {"4 9 7 0 1 0 0 0 0 0 0 0 0 0 1 4", "4970" + M + "0014"},
        {"amex 37 82 82 24 63 10 00 5", "amex 3782" + M + "0005"},
        {"497 010 000 000 001 4", "4970" + M + "0014"},
        {"{\"pan\":\"49\\/70\\/10\\/00\\/00\\/00\\/00\\/14\"}", "{\"pan\":\"4970" + M + "0014\"}"},
        // A stretch of it that passes takes its groups in: "70 … 03" passes, the whole fails.
        {"49 70 10 00 00 00 00 03", "49 7010" + M + "0003"},
        // The same separators throughout, of several characters, weak ones (newlines, commas,
        // underscores, plus signs, JSON and percent-encoded separators) or both: masked when the
        // digits pass the Luhn check.
        {"49  70  10  00  00  00  00  14", "4970" + M + "0014"},
        {"card 4970, 1000, 0000, 0014.", "card 4970" + M + "0014."},
        {"card 49, 70, 10, 00, 00, 00, 00, 14", "card 4970" + M + "0014"},
        {"card\n4970\n1000\n0000\n0014\n", "card\n4970" + M + "0014\n"},
        {"card\n49\n70\n10\n00\n00\n00\n00\n14", "card\n4970" + M + "0014"},
        {"{\"pan\":\"4970\\n1000\\n0000\\n0014\"}", "{\"pan\":\"4970" + M + "0014\"}"},
        {"{\"pan\":\"49\\r\\n70\\r\\n10\\r\\n00\\r\\n00\\r\\n00\\r\\n00\\r\\n14\"}", "{\"pan\":\"4970" + M + "0014\"}"},
        {"pan_4970_1000_0000_0014", "pan_4970" + M + "0014"},
        {"pan=4970+1000+0000+0014&cvv=123", "pan=4970" + M + "0014&cvv=123"},
        {"pan=49+70+10+00+00+00+00+14", "pan=4970" + M + "0014"},
        {"pan=4970%201000%200000%200014&x", "pan=4970" + M + "0014&x"},
        {"pan=49%2070%2010%2000%2000%2000%2000%2014", "pan=4970" + M + "0014"},
        {"pan=4970%2c%201000%2C%200000%2c%200014", "pan=4970" + M + "0014"},
        // Fours whose separators change, weak ones among them: masked when the digits pass.
        {"card 4970_1000+0000%200014", "card 4970" + M + "0014"},
        {"card 4970, 1000\n0000 0014", "card 4970" + M + "0014"},
        {"card 3782_822463+10005", "card 3782" + M + "0005"},
        // Two numbers in a list stay two.
        {"cards 4970100000000003, 5017670000006700", "cards 4970" + M + "0003, 5017" + M + "6700"},
        // A number run together with its expiry (MMYY, MMYYYY): the number is masked, the expiry
        // stays.
        {"track 49701000000000141226 end", "track 4970" + M + "00141226 end"},
        {"track 4970100000000014122026", "track 4970" + M + "0014122026"},
        // The expiry written before the number (MMYY, MMYYYY): the number is masked, the expiry
        // stays.
        {"track 12294970100000000014 end", "track 12294970" + M + "0014 end"},
        {"track 1220294970100000000014", "track 1220294970" + M + "0014"},
        {"track 122029378282246310005", "track 1220293782" + M + "0005"},
        // A JSON list of quoted fours.
        {"{\"pan\":[\"4970\",\"1000\",\"0000\",\"0014\"]}", "{\"pan\":[\"4970" + M + "0014\"]}"},
        {"pan [\"3782\",\"822463\",\"10005\"]", "pan [\"3782" + M + "0005\"]"},
        // Pairs joined by two separators taking turns.
        {"card 49-70 10-00 00-00 00-14", "card 4970" + M + "0014"},
        {"49 70-10 00-00 00-00 14", "4970" + M + "0014"},
        {"card 49/70_10/00_00/00_00/14.", "card 4970" + M + "0014."},
        // Unchanged: no stretch passes the check, or separators that change otherwise.
        {"ref 49 70 10 00 00 00 00 13", "ref 49 70 10 00 00 00 00 13"},
        {"ref 11 22 33 44 55 66 77 88", "ref 11 22 33 44 55 66 77 88"},
        {"ref 49-70 10-00 00-00 00-13", "ref 49-70 10-00 00-00 00-13"},
        {"49 70-10 00/00 00-00 14", "49 70-10 00/00 00-00 14"},
        {"[\"4970\",\"1000\",\"0000\",\"0013\"]", "[\"4970\",\"1000\",\"0000\",\"0013\"]"},
        {"{\"a\":\"12\",\"b\":\"34\"}", "{\"a\":\"12\",\"b\":\"34\"}"},
        {"amounts 10.00 20.00 30.00 40.00, 10,00 20,00 30,00 40,00",
         "amounts 10.00 20.00 30.00 40.00, 10,00 20,00 30,00 40,00"},
        {"track 13294970100000000014", "track 13294970100000000014"},
        {"ref 4970, 1000, 0000, 0013", "ref 4970, 1000, 0000, 0013"},
        {"years 2024, 2025, 2026, 2027", "years 2024, 2025, 2026, 2027"},
        {"years 2024_2025_2026_2027 and 2024+2025+2026+2027", "years 2024_2025_2026_2027 and 2024+2025+2026+2027"},
        {"amounts 10, 20, 30, 40, 50, 60", "amounts 10, 20, 30, 40, 50, 60"},
        {"lines 4970\n1000\n0000\n0013", "lines 4970\n1000\n0000\n0013"},
        {"q=4970%201000%200000%200013", "q=4970%201000%200000%200013"},
        // Numbers of 20 digits or more: a failing number, or no expiry after it.
        {"track 49701000000000131226", "track 49701000000000131226"},
        {"track 49701000000000141326", "track 49701000000000141326"},
        {"track 4970100000000014121926", "track 4970100000000014121926"},
        // Amounts, dates and times, short runs written with one separator throughout: 12 digits
        // or more that fail the check stay.
        {"amounts 10 20 30 40 50 60", "amounts 10 20 30 40 50 60"},
        {"at 2026-01-15-10-31-45", "at 2026-01-15-10-31-45"},
        {"steps 1 2 3 4 5 6 7 8 9 10 11 12", "steps 1 2 3 4 5 6 7 8 9 10 11 12"},
        // Any Unicode decimal digits: full-width, Arabic-Indic.
        {fullWidth4970 + "100000000003", fullWidth4970 + M + "0003"},
        {fullWidth4970 + " " + fullWidth0003 + " " + fullWidth4970 + " " + fullWidth0003,
         fullWidth4970 + M + fullWidth0003},
        {"\u0664\u0669\u0667\u0660\u0661\u0660\u0660\u0660\u0660\u0660\u0660\u0660",
         "\u0664\u0669\u0667\u0660" + M + "\u0660\u0660\u0660\u0660"},
        // Inside JSON strings, also written with escapes.
        {"{\"pan\":\"4970100000000003\"}", "{\"pan\":\"4970" + M + "0003\"}"},
        {"{\"pan\":\"4970 1000 0000 0003\",\"cvv\":\"123\"}", "{\"pan\":\"4970" + M + "0003\",\"cvv\":\"123\"}"},
        {"{\"pan\":\"4970\\/1000\\/0000\\/0003\"}", "{\"pan\":\"4970" + M + "0003\"}"},
        {"{\"pan\":\"4970\\t1000\\u00a00000-0003\"}", "{\"pan\":\"4970" + M + "0003\"}"},
        {"{\"pan\":\"\\u0034\\u0039\\u0037\\u0030100000000003\"}",
         "{\"pan\":\"\\u0034\\u0039\\u0037\\u0030" + M + "0003\"}"},
        {"{\"pan\":\"\\uff14\\uff19\\uff17\\uff10100000000003\"}",
         "{\"pan\":\"\\uff14\\uff19\\uff17\\uff10" + M + "0003\"}"},
        // Unchanged: amounts, dates, times, timestamps, short order ids, versions, phone numbers.
        {"amount 1000.00 EUR, 10.00 20.00 30.00 40.00", "amount 1000.00 EUR, 10.00 20.00 30.00 40.00"},
        {"amounts 1 234 567.89 / 2 345 678.90", "amounts 1 234 567.89 / 2 345 678.90"},
        {"2026-01-15 10:30 and 15/01/2026 - 16/01/2026", "2026-01-15 10:30 and 15/01/2026 - 16/01/2026"},
        {"2026.01.15 10.30.45.123", "2026.01.15 10.30.45.123"},
        {"at 2026-01-15T10:30:00.123Z (1768473000)", "at 2026-01-15T10:30:00.123Z (1768473000)"},
        {"order 12345678901 / 98765432109", "order 12345678901 / 98765432109"},
        {"order 12345678901 / 4970100000000003", "order 12345678901 / 4970" + M + "0003"},
        {"order 12345678901-42", "order 12345678901-42"},
        {"version 1.2.3, ip 192.168.100.200", "version 1.2.3, ip 192.168.100.200"},
        {"call +33 6 12 34 56 78 or 0800 123 456", "call +33 6 12 34 56 78 or 0800 123 456"},
        {"expiry 12/26 cvv 123", "expiry 12/26 cvv 123"},
        // Already masked text masks to itself.
        {"4970" + M + "0003", "4970" + M + "0003"},
        // A line break (also as a JSON or percent escape) where a text wraps: inside a group, or
        // in place of one join.
        {"4970 1000 00\n00 0014", "4970" + M + "0014"},
        {"4970-1000-0\r\n000-0014", "4970" + M + "0014"},
        {"5555\n5553 8888 1", "5555" + M + "8881"},
        {"{\"pan\":\"4970 1000 00\\n00 0014\"}", "{\"pan\":\"4970" + M + "0014\"}"},
        {"{\"pan\":\"4970-1000-0\\r\\n000-0014\"}", "{\"pan\":\"4970" + M + "0014\"}"},
        {"pan=4970%201000%2000%0A00%200014", "pan=4970" + M + "0014"},
        {"pan=5555%0D%0A5553%208888%201", "pan=5555" + M + "8881"},
        // Unchanged: the same with digits that fail the check.
        {"4970 1000 00\n00 0013", "4970 1000 00\n00 0013"},
        // A number written right against the mask text is a number of its own.
        {M + "4970 1000 0000 0014", M + "4970" + M + "0014"},
        // The kept digits keep their separators where dropping them would finish an escape.
        {"52777777777\\u00 3 3 3 7 3 0 5 5 5 5 5 5 5 5 5 2 7 5555", "52777777777\\u00 3 3" + M + "5555"},
        // JSON stays valid: a bare number becomes a string, no quote is lost.
        {"{\"pan\":4970100000000014}", "{\"pan\":\"4970" + M + "0014\"}"},
        {"{\"pan\": 4970100000000014, \"cvv\": 1}", "{\"pan\": \"4970" + M + "0014\", \"cvv\": 1}"},
        {"[4970,\"1000 0000 0014\"]", "[\"4970" + M + "0014\"]"},
        {"[\"5555 5555\",55554444]", "[\"5555" + M + "4444\"]"},
        {"[4970,1000,0000,0014]", "[\"4970" + M + "0014\"]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskCardNumbers(c.given), c.masked) << c.given;
        EXPECT_EQ(maskCardNumbers(maskCardNumbers(c.given)), c.masked) << "twice: " << c.given;
        EXPECT_EQ(ErrorTracker::checkAndMaskMessage(c.given), c.masked) << "tracker: " << c.given;
    }
}

// A number written with a JSON surrogate pair for every digit (mathematical bold digits,
// U+1D7CE to U+1D7D7), as `escape` writes a backslash.
std::string surrogateDigits(std::string_view digits, std::string_view escape = "\\") {
    std::string text;
    for (char digit : digits) {
        const char32_t low = 0xDC00 + ((0x1D7CE + static_cast<char32_t>(digit - '0') - 0x10000) & 0x3FF);
        char pair[32];
        std::snprintf(pair, sizeof pair, "%.*sud835%.*su%04x", static_cast<int>(escape.size()), escape.data(),
                      static_cast<int>(escape.size()), escape.data(), static_cast<unsigned>(low));
        text += pair;
    }
    return text;
}

// The forms ordinary writers give a card number (a JSON writer's spaced or pretty-printed list, a
// column-aligned log, a wrapped line, separators nobody sees, non-ASCII separators percent-encoded,
// digits outside the first plane as surrogate pairs, JSON inside a JSON string, a number against
// the mask text, a number written as any JSON number): each is masked, and a masked JSON document
// stays JSON.
TEST(CardNumberMasking, FormsOrdinaryWritersGive) {
    const std::string soft = "\u00ad";
    const std::vector<Case> cases = {
        // Joins as JSON writers and logs make them.
        {R"(["4539", "1488", "2343", "6463"])", R"([")" + std::string("4539") + M + R"(6463"])"},
        {"[\n    \"4539\",\n    \"1488\",\n    \"2343\",\n    \"6463\"\n]", "[\n    \"4539" + M + "6463\"\n]"},
        {"card 4539    1488    2343    6463 ok", "card 4539" + M + "6463 ok"},
        {"[\r\n\t\t\"4539\",\r\n\t\t\"1488\",\r\n\t\t\"2343\",\r\n\t\t\"6463\"\r\n\t]",
         "[\r\n\t\t\"4539" + M + "6463\"\r\n\t]"},
        // A line break with an indent, between groups or inside one, or beside another separator.
        {"card 4539 1488\n    2343 6463", "card 4539" + M + "6463"},
        {"card 4539 1488 23\n    43 6463", "card 4539" + M + "6463"},
        {R"({"pan":"4539 1488 23\r\n\t43 6463"})", R"({"pan":"4539)" + M + R"(6463"})"},
        {"6300.\r\n0002.1491.06", "6300" + M + "9106"},
        {"05\n  05-5352-4000-4", "0505" + M + "0004"},
        // Separators nobody sees count as nothing: between the groups, or after every digit.
        {"4539\u200b1488\u200b2343\u200b6463", "4539" + M + "6463"},
        {"4539 \u200d1488\u2060 2343\ufeff 6463", "4539" + M + "6463"},
        {"4" + soft + "5" + soft + "3" + soft + "9" + soft + "1" + soft + "4" + soft + "8" + soft + "8" + soft + "2" +
             soft + "3" + soft + "4" + soft + "3" + soft + "6" + soft + "4" + soft + "6" + soft + "3",
         "4539" + M + "6463"},
        {R"({"pan":"4539\u200b1488\u200b2343\u200b6463"})", R"({"pan":"4539)" + M + R"(6463"})"},
        // Non-ASCII separators percent-encoded.
        {"pan=4539%C2%A01488%C2%A02343%C2%A06463&x", "pan=4539" + M + "6463&x"},
        {"pan=4539%E2%80%8B1488%E2%80%93"
         "2343%e2%80%936463",
         "pan=4539" + M + "6463"},
        // Digits outside the first plane as JSON surrogate pairs, one level escaped or two.
        {"{\"pan\":\"" + surrogateDigits("4539148823436463") + "\"}",
         "{\"pan\":\"" + surrogateDigits("4539") + M + surrogateDigits("6463") + "\"}"},
        {"{\"a\":\"{\\\"pan\\\":\\\"" + surrogateDigits("4539148823436463", "\\\\") + "\\\"}\"}",
         "{\"a\":\"{\\\"pan\\\":\\\"" + surrogateDigits("4539", "\\\\") + M + surrogateDigits("6463", "\\\\") +
             "\\\"}\"}"},
        // JSON inside a JSON string: escapes escaped again.
        {R"({"answer":"card 4539\\n1488\\n2343\\n6463"})", R"({"answer":"card 4539)" + M + R"(6463"})"},
        {R"({"answer":"[\"4539\",\"1488\",\"2343\",\"6463\"]"})", R"({"answer":"[\"4539)" + M + R"(6463\"]"})"},
        {R"({"answer":"{\"pan\":\"4539\\u00a01488\\u00a02343\\u00a06463\"}"})",
         R"({"answer":"{\"pan\":\"4539)" + M + R"(6463\"}"})"},
        // A fresh number against the mask text, before it or after it, whatever its grouping.
        {M + "45391488 23436463", M + "4539" + M + "6463"},
        {M + "4539148823 436463", M + "4539" + M + "6463"},
        {"4970 1000 0000 0014" + M, "4970" + M + "0014" + M},
        {"45391488 23436463" + M, "4539" + M + "6463" + M},
        // A number written as any JSON number becomes a string.
        {R"({"pan":-4539148823436463})", R"({"pan":"-4539)" + M + R"(6463"})"},
        {R"({"pan":4539148823436463.0})", R"({"pan":"4539)" + M + R"(6463.0"})"},
        {R"({"pan":4.539148823436463e+15})", R"({"pan":"4539)" + M + R"(6463e+15"})"},
        {R"([4.53914882343643e+15])", R"([")" + std::string("4539") + M + R"(643e+15"])"},
        {"4539148823436463", "4539" + M + "6463"},  // a text of one number is no JSON document
        {R"({"pan":45391488234364631226})", R"({"pan":"4539)" + M + R"(64631226"})"},
        {R"({"pan": [4539, 1488, 2343, 6463.0]})", R"({"pan": [")" + std::string("4539") + M + R"(6463.0"]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskCardNumbers(c.given), c.masked) << c.given;
        EXPECT_EQ(maskCardNumbers(c.masked), c.masked) << "twice: " << c.given;
        if ((c.given.starts_with('{') || c.given.starts_with('[')) && nlohmann::json::accept(c.given)) {
            EXPECT_TRUE(nlohmann::json::accept(maskCardNumbers(c.given))) << c.given;
        }
    }
}

// The rule of the header, term by term, where the tables above leave a sentence of it untried.
TEST(CardNumberMasking, HeaderRule) {
    const std::string spaces32(32, ' ');
    const std::vector<Case> cases = {
        // separator: U+2028, straight and curly quotes, a quote escaped two levels deep.
        {"4539\u20281488\u20282343\u20286463", "4539" + M + "6463"},
        {"['4539', '1488', '2343', '6463']", "['4539" + M + "6463']"},
        {"card \u201c4539\u201d \u201c1488\u201d \u201c2343\u201d \u201c6463\u201d",
         "card \u201c4539" + M + "6463\u201d"},
        {R"({"a":"{\"b\":\"[\\\"4539\\\",\\\"1488\\\",\\\"2343\\\",\\\"6463\\\"]\"}"})",
         R"({"a":"{\"b\":\"[\\\"4539)" + M + R"(6463\\\"]\"}"})"},
        // invisible: between two digits an empty join, one kind of its own ("45<ZWSP>39 14<ZWSP>88 …").
        {"45\u200b39 14\u200b88 23\u200b43 64\u200b63", "4539" + M + "6463"},
        // join: any 3 separators, or at most 32 spaces, 4 other separators and one line break.
        {"4539" + spaces32 + "1488" + spaces32 + "2343" + spaces32 + "6463", "4539" + M + "6463"},
        {"4539 " + spaces32 + "1488 " + spaces32 + "2343 " + spaces32 + "6463",
         "4539 " + spaces32 + "1488 " + spaces32 + "2343 " + spaces32 + "6463"},
        {"4539-.-.1488-.-.2343-.-.6463", "4539" + M + "6463"},
        {"4539-.-.-1488-.-.-2343-.-.-6463", "4539-.-.-1488-.-.-2343-.-.-6463"},
        {"4539\n\n1488\n\n2343\n\n6463", "4539" + M + "6463"},
        {"4539\n \n 1488\n \n 2343\n \n 6463", "4539\n \n 1488\n \n 2343\n \n 6463"},
        // join: narrow and wide joins need no Luhn check; broad ones do.
        {"4970   1000   0000   0003", "4970" + M + "0003"},
        {"4970    1000    0000    0003", "4970    1000    0000    0003"},
        // kept: digits beside the mask text stay unless a Luhn-valid number takes them in; those
        // before it stay when it has kept digits after it.
        {"order 12345678901 / 4970" + M + "0003", "order 12345678901 / 4970" + M + "0003"},
        {"4970" + M + "4539 1488 2343 6463", "4970" + M + "4539" + M + "6463"},
        {"order 12345678901 / 4970" + M, "order 1234" + M + "4970" + M},
        {"order 12345678901 / 4971" + M, "order 12345678901 / 4971" + M},
        {M + "0003 12/26", M + "0003 12/26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskCardNumbers(c.given), c.masked) << c.given;
        EXPECT_EQ(maskCardNumbers(c.masked), c.masked) << "twice: " << c.given;
    }
}

// Masking changes nothing it does not hide: a text that is one number gains no quotes; a card
// number's neighbours (an order number, an amount, a date, the next value of a JSON list) keep
// their digits and places, and the digits after the mask are the card number's own last four; the
// fraction of a number is no card number; escapes of separators as Python and Rust write them and
// the Arabic letter mark hide nothing; an exponent masked stays a JSON number's.
TEST(CardNumberMasking, ChangesNothingItDoesNotHide) {
    const std::string alm = "\u061c";  // Arabic letter mark
    const std::vector<Case> cases = {
        // No quotes but in a JSON document.
        {"4111111111111111", "4111" + M + "1111"},
        {"-4111111111111111", "-4111" + M + "1111"},
        {"[4111111111111111]", "[\"4111" + M + "1111\"]"},
        // Neighbours after a whole card number in fours (4916275834159231 passes the Luhn check).
        {"A-1042    4916 2758 3415 9231     125.00  2024-05-17", "A-1042    4916" + M + "9231     125.00  2024-05-17"},
        {"4916 2758 3415 9231 125", "4916" + M + "9231 125"},
        {"4916 2758 3415 9231\t125", "4916" + M + "9231\t125"},
        {"paid 4916-2758-3415-9231 125,00 EUR", "paid 4916" + M + "9231 125,00 EUR"},
        {"4916 2758 3415 9231 1234", "4916" + M + "9231 1234"},
        {"4916 2758 3415 9231 2024-05-17", "4916" + M + "9231 2024-05-17"},
        {"{\"rows\":[[\"4916 2758 3415 9231\", 125, \"EUR\"]]}", "{\"rows\":[[\"4916" + M + "9231\", 125, \"EUR\"]]}"},
        {"[\"4916 2758 3415 9231\", 1234]", "[\"4916" + M + "9231\", 1234]"},
        // ... and before it.
        {"ref 1234 4916 2758 3415 9231", "ref 1234 4916" + M + "9231"},
        // Digits that with it pass the check as 19 in fours are a card number of 19 digits.
        {"4916 2758 3415 9231 102", "4916" + M + "1102"},
        // The fraction of a number.
        {"0.30000000000000004", "0.30000000000000004"},
        {"48.85837009999999", "48.85837009999999"},
        {"0.4111111111111111", "0.4111111111111111"},
        {"[0.1, 0.30000000000000004]", "[0.1, 0.30000000000000004]"},
        {"{\"lat\":48.85837009999999,\"lng\":2.294481300000001}",
         "{\"lat\":48.85837009999999,\"lng\":2.294481300000001}"},
        // Separators escaped as Python and Rust write them, a direction mark before each space.
        {"'4916\\xa02758\\xa03415\\xa09231'", "'4916" + M + "9231'"},
        {"b'4916\\xc2\\xa02758\\xc2\\xa03415\\xc2\\xa09231'", "b'4916" + M + "9231'"},
        {R"({"a":"'4916\\xa02758\\xa03415\\xa09231'"})", R"({"a":"'4916)" + M + R"(9231'"})"},
        {"\"4916\\u{a0}2758\\u{a0}3415\\u{a0}9231\"", "\"4916" + M + "9231\""},
        {"4916" + alm + " 2758" + alm + " 3415" + alm + " 9231", "4916" + M + "9231"},
        // A card number as a JSON exponent.
        {"[1.5e-4111111111111111]", "[\"1.5e-4111" + M + "1111\"]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskCardNumbers(c.given), c.masked) << c.given;
        EXPECT_EQ(maskCardNumbers(c.masked), c.masked) << "twice: " << c.given;
        EXPECT_EQ(ErrorTracker::checkAndMaskMessage(c.given), c.masked) << "tracker: " << c.given;
        if ((c.given.starts_with('{') || c.given.starts_with('[')) && nlohmann::json::accept(c.given)) {
            EXPECT_TRUE(nlohmann::json::accept(maskCardNumbers(c.given))) << c.given;
        }
    }
}

// Credential fingerprints are letters after "sha256=", so masking never takes one for a card
// number: each credential below has a SHA-256 that starts with 16 to 34 decimal digits
// (tok-66416's with 6207027819777940…), and its fingerprint reaches an event and the console
// whole, alone, in a sentence or in JSON.
TEST(CardNumberMasking, LeavesCredentialFingerprintsWhole) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"formToken-38", "length=12;sha256=iiehdajiefca"},  // 16 digits: 884730984520…
        {"formToken-408", "length=13;sha256=feebgaecbefa"},  // 17 digits: 544160421450…
        {"formToken-125222", "length=16;sha256=hgechifgdiic"},  // 24 digits: 764278563882…
        {"tok-66416", "length=9;sha256=gcahachibjhh"},  // 34 digits: 620702781977…
        {"tok-143899", "length=10;sha256=hbahcbgjjdbg"},  // 28 digits: 710721699316…
        {"sk_67656", "length=8;sha256=jibeegjfahia"},  // 26 digits: 981446950780…
    };
    for (const auto& [credential, expected] : cases) {
        const std::string fingerprint = plat::credentialFingerprint(credential);
        EXPECT_EQ(fingerprint, expected) << credential;
        for (const std::string& text :
             {fingerprint, "formToken " + fingerprint + " refused", "{\"formToken\":\"" + fingerprint + "\"}"}) {
            EXPECT_EQ(maskCardNumbers(text), text) << credential;
            EXPECT_EQ(ErrorTracker::checkAndMaskMessage(text), text) << credential;
        }
    }
}

TEST(CardNumberMasking, CutNeverLeavesPartOfANumberInView) {
    const std::string marker = "...[cut]";
    const std::vector<std::pair<Case, size_t>> cases = {
        // The cut reaches digits: those that could be the head of a card number going on past it
        // are dropped: the last group, and those before it while they hold at most 18 digits.
        {{"order 4970100000000003 paid", "order " + marker}, 12},
        {{"order 4970100000000003 paid", "order " + marker}, 18},
        {{"order 4970 1000 0000 0003 paid", "order " + marker}, 20},
        {{"order 4970 1000 0000 0003 paid", "order " + marker}, 21},
        {{"short 12345", "short " + marker}, 7},
        {{"ref 123-456 789/012-345 678/901-234 567/890-123 456/789 end", "ref 123-456 789/012-345 678/901-" + marker},
         53},
        // Cut after the number or in plain text: kept, masked; the masked text, longer, is cut
        // again at the limit.
        {{"order 4970100000000003 paid in full", "order 4970" + M + "0003 pa" + marker}, 40},
        {{"pan 4970100000000003", "pan " + marker}, 30},  // never through the mask text
        {{"short text", "short text"}, 64},
        // Never inside a character.
        {{"caf\u00e9 au lait", "caf" + marker}, 4},
        // An escape cut short reaches the cut: "4970\n1000\n0000\", "…0000%2", "…0000\u00",
        // "…3415\xa", "…3415\u{a".
        {{"pan 4970\\n1000\\n0000\\n0014 end", "pan " + marker}, 21},
        {{"pan=4970%201000%200000%200014&x", "pan=" + marker}, 24},
        {{"pan=4970%201000%200000%200014&x", "pan=" + marker}, 23},
        {{"{\"pan\":\"4970\\u00a01000\\u00a00000\\u00a00014\"}", "{\"pan\":\"" + marker}, 36},
        {{"{\"pan\":\"4970\\r\\n1000\\r\\n0000\\r\\n0014\"}", "{\"pan\":\"" + marker}, 31},
        {{"pan 4916\\xa02758\\xa03415\\xa09231 end", "pan " + marker}, 27},
        {{"pan \"4916\\u{a0}2758\\u{a0}3415\\u{a0}9231\"", "pan \"" + marker}, 33},
    };
    for (const auto& [c, bytes] : cases) {
        EXPECT_EQ(maskCardNumbers(c.given, bytes, marker), c.masked) << c.given << " at " << bytes;
    }
}

// What the tracker sends keeps its limit after masking and never ends inside the mask text; a cut
// drops only the digits that could be the head of a card number.
TEST(CardNumberMasking, TrackerLimitsHoldOnWhatIsSent) {
    const std::string marker(ErrorTracker::kCutMarker);
    std::string numbers;
    while (numbers.size() < 32760) numbers += "123456789012 ";
    const std::string sent = ErrorTracker::checkAndMaskMessage(numbers);
    ASSERT_TRUE(sent.ends_with(marker)) << sent.size();
    EXPECT_LE(sent.size(), ErrorTracker::kMaxTextBytes + marker.size());
    const std::string kept = sent.substr(0, sent.size() - marker.size());
    for (size_t part = 1; part < M.size(); ++part) EXPECT_FALSE(kept.ends_with(M.substr(0, part))) << part;
    EXPECT_EQ(kept.find("123456789012"), std::string::npos);

    // A server answer with a list of 3,000 small numbers, cut at 8 KiB, keeps all of its first
    // 8 KiB, masked (its Luhn-valid stretches), but for their last digits.
    std::string answer = "{\"answer\":{\"ids\":[";
    for (int i = 0; i < 3000; ++i) answer += std::to_string(100 + i % 900) + ", ";
    answer += "100]}}";
    const size_t limit = 8 * 1024;
    const std::string cut = ErrorTracker::checkAndMaskMessage(answer, limit);
    ASSERT_TRUE(cut.ends_with(marker));
    const std::string start = cut.substr(0, cut.size() - marker.size());
    const std::string whole = maskCardNumbers(answer.substr(0, limit));
    EXPECT_TRUE(whole.starts_with(start)) << start;
    EXPECT_GE(start.size() + 64, whole.size()) << start;
}

TEST(CardNumberMasking, TrackerCutsLongTextsAndMasksKeys) {
    const std::string longText = std::string(ErrorTracker::kMaxTextBytes, 'a') + "4970100000000003";
    const std::string cut = ErrorTracker::checkAndMaskMessage(longText);
    EXPECT_EQ(cut, std::string(ErrorTracker::kMaxTextBytes, 'a') + std::string(ErrorTracker::kCutMarker));

    ErrorTracker::Extras extras = {
        {"4970100000000003", "pan 4970100000000003"}, {"pan", "4111111111111111"}, {"plain", "value"}};
    auto masked = ErrorTracker::checkAndMaskMessageInDictionary(extras);
    // A key or a value that is one number gains no quotes.
    EXPECT_EQ(masked,
              (ErrorTracker::Extras{
                  {"4970" + M + "0003", "pan 4970" + M + "0003"}, {"pan", "4111" + M + "1111"}, {"plain", "value"}}));
}

}  // namespace
