#include "platform/foundation/CharClass.h"
#include "platform/foundation/NumberParse.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Utf.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace plat;

// "é" written as e + combining acute, a flag (two regional indicators), an emoji outside the BMP.
const std::string kDecomposedE = "e\xCC\x81";
const std::string kPrecomposedE = "\xC3\xA9";
const std::string kFlagFr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600

TEST(TextUtf8, StrictDecodingRefusesEveryIllFormedSequence) {
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("plain ASCII"));
    EXPECT_TRUE(isValidUtf8(kPrecomposedE + kGrinning));
    EXPECT_FALSE(isValidUtf8("\xC3"));  // truncated
    EXPECT_FALSE(isValidUtf8("\x80"));  // lone continuation byte
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));  // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate U+D800
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xFF"));
    EXPECT_EQ(decodeUtf8Strict(std::string_view("abc\xC3\xA9")), "abc\xC3\xA9");
    EXPECT_EQ(decodeUtf8Strict(std::string_view("ab\xFF")), std::nullopt);
    EXPECT_EQ(decodeUtf8Strict(Bytes{0x61, 0xE2, 0x82, 0xAC}), "a\xE2\x82\xAC");
    EXPECT_EQ(decodeUtf8Strict(Bytes{0x61, 0xE2, 0x82}), std::nullopt);
    // Empty bytes are valid text, not a failure.
    EXPECT_EQ(decodeUtf8Strict(Bytes{}), "");
}

// ASCII runs are read eight bytes at a step: a fault (or a valid sequence) is found at any offset
// of a long text, in the last bytes too, and agrees with the lossy reading.
TEST(TextUtf8, StrictCheckFindsEveryFaultInLongAsciiText) {
    const std::string inserts[] = {"\xC3", "\x80",        "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xFF", kPrecomposedE, kGrinning,  "\xE2\x82"};
    for (size_t length : {0u, 7u, 8u, 9u, 16u, 31u}) {
        for (size_t at = 0; at <= length; ++at) {
            for (const auto& insert : inserts) {
                std::string text(length, 'a');
                text.insert(at, insert);
                const bool valid = decodeUtf8Lossy(text) == text;
                EXPECT_EQ(isValidUtf8(text), valid) << length << " at " << at;
                EXPECT_EQ(isValidUtf8(text + std::string(9, 'b')), valid) << length << " at " << at;
            }
        }
    }
}

TEST(TextUtf8, LossyDecodingReplacesEachMaximalSubpart) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(decodeUtf8Lossy(std::string_view("ok")), "ok");
    // A truncated three-byte sequence is one maximal subpart: one U+FFFD.
    EXPECT_EQ(decodeUtf8Lossy(std::string_view("a\xE2\x82z")), "a" + fffd + "z");
    // Each byte that cannot start a sequence is its own subpart.
    EXPECT_EQ(decodeUtf8Lossy(std::string_view("\x80\x80")), fffd + fffd);
    EXPECT_EQ(decodeUtf8Lossy(std::string_view("\xC0\xAF")), fffd + fffd);
    // A surrogate's bytes: ED cannot be followed by A0, so three subparts.
    EXPECT_EQ(decodeUtf8Lossy(std::string_view("\xED\xA0\x80")), fffd + fffd + fffd);
    EXPECT_EQ(decodeUtf8Lossy(Bytes{0x41, 0xFF, 0x42}), "A" + fffd + "B");
}

TEST(TextGraphemes, CountsWhatAUserSeesAsOneCharacter) {
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount("\r\n"), 1u);  // CR LF is one cluster
    EXPECT_EQ(graphemeCount("\n\r"), 2u);  // LF CR is two
    EXPECT_EQ(graphemeCount(kDecomposedE), 1u);  // letter + combining mark
    EXPECT_EQ(graphemeCount("e\xCC\x81\xCC\xA3"), 1u);  // two marks on one letter
    EXPECT_EQ(graphemeCount(kFlagFr), 1u);
    EXPECT_EQ(graphemeCount(kGrinning + "a"), 2u);
    EXPECT_EQ(graphemeCount("a\r\nb" + kDecomposedE), 4u);
}

// ASCII text skips the break iterator (a cluster per byte, CR LF aside): every pair of ASCII
// characters must split as the break iterator splits it. A precomposed letter after the pair
// makes the text non-ASCII, so its count (less the letter's own cluster) comes from the iterator.
TEST(TextGraphemes, AsciiShortcutAgreesWithTheBreakIterator) {
    for (int first = 0; first < 128; ++first) {
        for (int second = 0; second < 128; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            const GraphemeClusters clusters(pair);
            ASSERT_EQ(clusters.count(), GraphemeClusters(pair + kPrecomposedE).count() - 1) << first << " " << second;
            ASSERT_EQ(clusters.slice(0, 1), clusters.count() == 1 ? pair : pair.substr(0, 1));
        }
    }
    const GraphemeClusters mixed("ab\r\ncd");
    EXPECT_EQ(mixed.count(), 5u);
    EXPECT_EQ(mixed.slice(1, 3), "b\r\n");
    EXPECT_EQ(mixed.suffix(3), "cd");
    EXPECT_EQ(mixed.slice(4, 99), "d");
    EXPECT_EQ(mixed.slice(3, 2), "");
}

TEST(TextCase, AsciiAndUnicodeMapTheSameWay) {
    EXPECT_EQ(toUpper("abc-XYZ_09 \t"), "ABC-XYZ_09 \t");
    EXPECT_EQ(toLower("ABC-xyz_09"), "abc-xyz_09");
    EXPECT_EQ(toUpper(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(toUpper("stra\xC3\x9F"
                      "e"),
              "STRASSE");
    EXPECT_EQ(toUpper("\xEF\xAC\x80"), "FF");  // the ligature ff
}

TEST(TextGraphemes, SlicesAndTailsKeepClustersWhole) {
    const std::string text = "1" + kDecomposedE + "\r\n" + kFlagFr + "9";
    EXPECT_EQ(graphemeSlice(text, 1, 3), kDecomposedE + "\r\n");
    EXPECT_EQ(graphemeSlice(text, 3, 99), kFlagFr + "9");
    EXPECT_EQ(graphemeSlice(text, 4, 4), "");
    EXPECT_EQ(graphemeSlice(text, 5, 2), "");
    EXPECT_EQ(lastGraphemes(text, 2), kFlagFr + "9");
    EXPECT_EQ(lastGraphemes(text, 0), "");
    EXPECT_EQ(lastGraphemes("4111111111111111", 4), "1111");
    EXPECT_EQ(lastGraphemes("12", 4), "12");

    std::vector<std::string> clusters;
    forEachGrapheme(text, [&](std::string_view cluster) { clusters.emplace_back(cluster); });
    EXPECT_EQ(clusters, (std::vector<std::string>{"1", kDecomposedE, "\r\n", kFlagFr, "9"}));
}

TEST(TextUtf16, LengthCountsSurrogatePairsTwice) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length(kPrecomposedE), 1u);
    EXPECT_EQ(utf16Length(kDecomposedE), 2u);
    EXPECT_EQ(utf16Length(kGrinning), 2u);
    EXPECT_EQ(utf16Length(kFlagFr), 4u);
    EXPECT_EQ(utf16Length("\xE2\x82\xAC"), 1u);  // U+20AC: three bytes, one unit
}

TEST(TextUtf16, ReplacesRangesLikeNSRangeEdits) {
    EXPECT_EQ(replaceUtf16Range("4111", 4, 0, "1"), "41111");  // typing at the end
    EXPECT_EQ(replaceUtf16Range("4111", 1, 2, ""), "41");  // deleting
    EXPECT_EQ(replaceUtf16Range("abc", 0, 3, "xyz"), "xyz");  // the whole text
    EXPECT_EQ(replaceUtf16Range("", 0, 0, "a"), "a");
    // Ranges are in UTF-16 units: the emoji takes units 1 and 2.
    const std::string text = "a" + kGrinning + "b";
    EXPECT_EQ(replaceUtf16Range(text, 3, 1, "c"), "a" + kGrinning + "c");
    EXPECT_EQ(replaceUtf16Range(text, 1, 2, ""), "ab");
    // Splitting the surrogate pair is refused, at either end of the range.
    EXPECT_EQ(replaceUtf16Range(text, 2, 0, "x"), std::nullopt);
    EXPECT_EQ(replaceUtf16Range(text, 2, 1, ""), std::nullopt);
    EXPECT_EQ(replaceUtf16Range(text, 0, 2, ""), std::nullopt);
    // Out of range.
    EXPECT_EQ(replaceUtf16Range("abc", 4, 0, "x"), std::nullopt);
    EXPECT_EQ(replaceUtf16Range("abc", 2, 2, ""), std::nullopt);
    EXPECT_EQ(replaceUtf16Range("abc", 1, std::numeric_limits<size_t>::max(), ""), std::nullopt);
    // A combining mark is its own unit: a range may separate it from its letter.
    EXPECT_EQ(replaceUtf16Range(kDecomposedE, 1, 1, ""), "e");
}

TEST(TextUtf8, BytesLengthAndSuffix) {
    EXPECT_EQ(utf8Length(kPrecomposedE), 2u);
    EXPECT_EQ(utf8Length(kGrinning), 4u);
    EXPECT_EQ(utf8Suffix("XX/XXXX", 3), "XXXX");
    EXPECT_EQ(utf8Suffix("XX/XX", 5), "");
    EXPECT_EQ(utf8Suffix("XX/XX", 9), "");
    EXPECT_EQ(utf8Suffix("ab", 0), "ab");
    // The tail of "é€" from byte 1: the orphaned continuation byte reads as U+FFFD.
    EXPECT_EQ(utf8Suffix(kPrecomposedE + "\xE2\x82\xAC", 1), "\xEF\xBF\xBD\xE2\x82\xAC");
}

TEST(TextStrings, CaseMappingIsFullUnicodeAndLocaleFree) {
    EXPECT_EQ(toUpper("null"), "NULL");
    EXPECT_EQ(toLower("NuLL"), "null");
    EXPECT_EQ(toUpper("stra\xC3\x9F"
                      "e"),
              "STRASSE");  // ß → SS
    EXPECT_EQ(toUpper("i"), "I");  // no Turkish dotted I
    EXPECT_EQ(toLower("I"), "i");
    EXPECT_EQ(toUpper("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");  // été → ÉTÉ
    EXPECT_EQ(toUpper("amex 123"), "AMEX 123");
}

TEST(TextStrings, TrimSets) {
    EXPECT_EQ(trim("  \t#FFAA00\n\r ", TrimSet::WhitespacesAndNewlines), "#FFAA00");
    EXPECT_EQ(trim("\xE2\x80\xA8x\xC2\x85", TrimSet::WhitespacesAndNewlines), "x");  // U+2028, U+0085
    EXPECT_EQ(trim("\xC2\xA0 1 234\t", TrimSet::Whitespaces), "1 234");  // no-break space is Zs
    EXPECT_EQ(trim("\xE2\x80\xAF"
                   "5\xE2\x80\xAF",
                   TrimSet::Whitespaces),
              "5");  // U+202F
    EXPECT_EQ(trim("\n 5 \n", TrimSet::Whitespaces), "\n 5 \n");  // line breaks stay
    EXPECT_EQ(trim("   ", TrimSet::Whitespaces), "");
    EXPECT_EQ(trim("", TrimSet::WhitespacesAndNewlines), "");
}

TEST(TextStrings, SplitOmittingOrKeepingEmpties) {
    using V = std::vector<std::string>;
    EXPECT_EQ(split("6.1.0-13-amd64", ".", true), (V{"6", "1", "0-13-amd64"}));
    EXPECT_EQ(split("/12//2030/", "/", true), (V{"12", "2030"}));
    EXPECT_EQ(split("", "/", true), V{});
    EXPECT_EQ(split("///", "/", true), V{});
    EXPECT_EQ(split("a||b|", "|", false), (V{"a", "", "b", ""}));
    EXPECT_EQ(split("", "|", false), (V{""}));
    EXPECT_EQ(split("k:1:2:3:4:5:6", ":", false, 4), (V{"k", "1", "2", "3", "4:5:6"}));
    EXPECT_EQ(split("::a", ":", false, 1), (V{"", ":a"}));
    // Omitted empties do not count as splits.
    EXPECT_EQ(split("::a:b:c", ":", true, 1), (V{"a", "b:c"}));
    EXPECT_EQ(split("a:b", ":", false, 0), (V{"a:b"}));
    EXPECT_EQ(split("a<>b<>c", "<>", false), (V{"a", "b", "c"}));
    EXPECT_EQ(beforeFirst("fr-CA", '-'), "fr");
    EXPECT_EQ(beforeFirst("en", '-'), "en");
    EXPECT_EQ(beforeFirst("-x", '-'), "");
}

TEST(TextStrings, ReplaceAndTests) {
    EXPECT_EQ(replaceAll("a\\/b\\\\", "\\", ""), "a/b");
    EXPECT_EQ(replaceAll("cards.visa.cards.", "cards.", ""), "visa.");
    EXPECT_EQ(replaceAll("aaa", "aa", "a"), "aa");  // one pass, non-overlapping
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(replaceAll("abc", "b", "bb"), "abbc");
    EXPECT_TRUE(contains("kLangValue_x", "kLangValue"));
    EXPECT_FALSE(contains("klangvalue", "kLangValue"));
    EXPECT_TRUE(hasPrefix("INT_CODE", "INT_"));
    EXPECT_FALSE(hasPrefix("IN", "INT_"));
    EXPECT_TRUE(hasSuffix("amount_type", "_type"));
    EXPECT_FALSE(hasSuffix("type", "_type"));
}

TEST(TextStrings, FindCanonicalTreatsEquivalentSequencesAsEqual) {
    using R = std::pair<size_t, size_t>;
    const std::string body = R"({"clientAnswer":{"a":1},"hash":"x"})";
    EXPECT_EQ(findCanonical(body, "\"clientAnswer\":"), (R{1, 16}));
    EXPECT_EQ(findCanonical(body, ",\"hash\"", 16), (R{23, 30}));
    EXPECT_EQ(findCanonical(body, "\"clientAnswer\":", 2), std::nullopt);
    EXPECT_EQ(findCanonical(body, ""), std::nullopt);
    EXPECT_EQ(findCanonical(body, "x", 999), std::nullopt);
    // Precomposed marker, decomposed text, and the other way round.
    EXPECT_EQ(findCanonical("caf" + kDecomposedE + "!", "caf" + kPrecomposedE), (R{0, 6}));
    EXPECT_EQ(findCanonical("a " + kPrecomposedE + " b", kDecomposedE), (R{2, 4}));
    // A match covers whole characters: "e" alone is not found inside "é".
    EXPECT_EQ(findCanonical(kDecomposedE, "e"), std::nullopt);
    EXPECT_EQ(findCanonical(kPrecomposedE + "e", "e"), (R{2, 3}));
    // Case-sensitive.
    EXPECT_EQ(findCanonical("Hash", "hash"), std::nullopt);
}

TEST(TextCharClass, GeneralCategories) {
    EXPECT_TRUE(hasLetterOrMark("12a"));
    EXPECT_TRUE(hasLetterOrMark("\xCC\x81"));  // a lone combining mark (Mn)
    EXPECT_TRUE(hasLetterOrMark("\xE4\xB8\xAD"));  // 中
    EXPECT_FALSE(hasLetterOrMark("1234 5678"));
    EXPECT_TRUE(hasPunctuation("12-34"));
    EXPECT_TRUE(hasPunctuation("\xC2\xBF"));  // ¿
    EXPECT_FALSE(hasPunctuation("1234"));
    EXPECT_TRUE(hasSymbol("1+2"));
    EXPECT_TRUE(hasSymbol("\xE2\x82\xAC"));  // €
    EXPECT_TRUE(hasSymbol(kGrinning));
    EXPECT_FALSE(hasSymbol("12 34"));
    EXPECT_TRUE(isAsciiDigit('7'));
    EXPECT_FALSE(isAsciiDigit('a'));
    EXPECT_FALSE(isAsciiDigit(U'\u0663'));  // Arabic-Indic three
    // Bytes and code points held in other integer types (ICU's UChar32 is an int32_t).
    EXPECT_TRUE(isAsciiDigit(static_cast<uint8_t>('0')));
    EXPECT_FALSE(isAsciiDigit(static_cast<uint8_t>(0xD9)));
    EXPECT_TRUE(isAsciiDigit(int32_t{'9'}));
    EXPECT_FALSE(isAsciiDigit(int32_t{0x0663}));
    EXPECT_FALSE(isAsciiDigit(-1));
}

TEST(TextNumbers, ParseIntIsWholeTextAsciiDigits) {
    EXPECT_EQ(parseInt("42"), 42);
    EXPECT_EQ(parseInt("+42"), 42);
    EXPECT_EQ(parseInt("-42"), -42);
    EXPECT_EQ(parseInt("007"), 7);
    EXPECT_EQ(parseInt("-0"), 0);
    EXPECT_EQ(parseInt("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(parseInt("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(parseInt("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseInt("-9223372036854775809"), std::nullopt);
    for (const char* bad : {"", "+", "-", " 1", "1 ", "1.0", "0x1", "1e3", "--1", "+-1", "\xD9\xA3"})
        EXPECT_EQ(parseInt(bad), std::nullopt) << bad;
}

TEST(TextNumbers, ParseUInt64RefusesSigns) {
    EXPECT_EQ(parseUInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(parseUInt64("+5"), 5u);
    EXPECT_EQ(parseUInt64("0"), 0u);
    for (const char* bad : {"18446744073709551616", "-1", "-0", "", "+", "1,000", " 5"})
        EXPECT_EQ(parseUInt64(bad), std::nullopt) << bad;
}

TEST(TextNumbers, ScanHexSaturatesAndStopsAtTheFirstNonDigit) {
    EXPECT_EQ(scanHexInt32("#FFAA00", 1), 0xFFAA00u);
    EXPECT_EQ(scanHexInt32("#ffaa00", 1), 0xFFAA00u);
    EXPECT_EQ(scanHexInt32("# \n0x1F", 1), 0x1Fu);
    EXPECT_EQ(scanHexInt32("#0X1f", 1), 0x1Fu);
    EXPECT_EQ(scanHexInt32("#12G4", 1), 0x12u);
    EXPECT_EQ(scanHexInt32("#FFFFFFFFF", 1), 0xFFFFFFFFu);  // saturates
    EXPECT_EQ(scanHexInt32("#123456789ABCDEF0", 1), 0xFFFFFFFFu);  // and stays there
    EXPECT_EQ(scanHexInt32("#", 1), 0u);
    EXPECT_EQ(scanHexInt32("#xyz", 1), 0u);
    EXPECT_EQ(scanHexInt32("#0x", 1), 0u);
    EXPECT_EQ(scanHexInt32("##FF", 1), 0u);
    EXPECT_EQ(scanHexInt32("FF", 5), 0u);
    EXPECT_EQ(scanHexInt32("ff"), 0xFFu);
}

}  // namespace
