/*
 * Exercises JSON handling from text to values and back: parsing into Any, reading values by kind,
 * writing them out again, and decoding members by key into C++ types. Parsing and writing report
 * failure with an empty result, while the decoder throws a DecodeError carrying the key and a
 * reason. The tests share no state; each builds its own values. Much of the checking is
 * table-driven, with the input text or case name printed when a row fails.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using plat::Any;
using plat::Array;
using plat::Dict;
using plat::JsonRead;
using plat::JsonWrite;

namespace {

// A minimal Object subclass. It serves typed Ref reads and stands for a value that has a
// description but no JSON form.
class Thing : public plat::Object {
public:
    std::string className() const override { return "Thing"; }
};

// Turns a failed write into the marker "<failed>", so a comparison reports a readable mismatch
// instead of dereferencing an empty result.
std::string writeText(const Any& value, JsonWrite options = JsonWrite::None) {
    auto text = plat::writeJsonString(value, options);
    return text ? *text : "<failed>";
}

TEST(Any, ReadsNeverConvertBetweenKinds) {
    auto parsed = plat::parseJson(R"({"flag":true,"one":1,"text":"302","whole":1000.0,"zero":0})");
    ASSERT_TRUE(parsed);
    auto& flag = *parsed->find("flag");
    EXPECT_EQ(flag.asBool(), true);
    EXPECT_FALSE(flag.asInt());
    EXPECT_FALSE(flag.asDouble());
    EXPECT_FALSE(flag.as<int>());

    auto& one = *parsed->find("one");
    EXPECT_EQ(one.asInt(), 1);
    EXPECT_FALSE(one.asBool());  // 1 is not true
    EXPECT_FALSE(one.asString());
    EXPECT_FALSE(parsed->find("zero")->asBool());

    EXPECT_FALSE(parsed->find("text")->asInt());  // "302" is not 302
    EXPECT_EQ(parsed->find("text")->asString(), "302");

    auto& whole = *parsed->find("whole");
    // The kind follows how the number was written, not its value: the ".0" makes this a Double
    // although 1000 is whole, so the integer read below comes back empty.
    EXPECT_EQ(whole.kind(), Any::Kind::Double);
    EXPECT_FALSE(whole.asInt());
    EXPECT_EQ(whole.asDouble(), 1000.0);
}

TEST(Any, TypedReadsCheckRangesAndKinds) {
    // Out-of-range reads give an empty optional rather than a wrapped value. A plain cast would
    // turn 300 into 44 for an 8-bit type, and -1 into the largest unsigned.
    EXPECT_EQ(Any(300).as<std::uint8_t>(), std::nullopt);
    EXPECT_EQ(Any(-1).as<unsigned>(), std::nullopt);
    EXPECT_EQ(Any(-1).as<int>(), -1);
    // The same stored value is refused as signed 64-bit, where a cast would yield -1, and read
    // exactly as unsigned 64-bit.
    EXPECT_EQ(Any(std::numeric_limits<std::uint64_t>::max()).as<std::int64_t>(), std::nullopt);
    EXPECT_EQ(Any(std::numeric_limits<std::uint64_t>::max()).as<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    // 2.5 is exact in binary, so narrowing to float loses nothing and plain equality holds.
    EXPECT_EQ(Any(2.5).as<float>(), 2.5f);

    auto thing = std::make_shared<Thing>();
    Any held(thing);
    // Shared pointers compare by address, so both reads must hand back the very object that was
    // stored, not a copy.
    EXPECT_EQ(held.as<plat::Ref<Thing>>(), thing);
    EXPECT_EQ(held.asObject(), thing);
    EXPECT_FALSE(Any("x").as<plat::Ref<Thing>>());

    struct Rect {
        double width;
    };
    // An opaque value can hold a type the JSON kinds do not cover, here a local struct. It reads
    // back only as the type it was stored with: asking for int fails, and so does asking an
    // integer for Rect.
    Any opaque = Any::opaque(Rect{3});
    ASSERT_TRUE(opaque.as<Rect>());
    EXPECT_EQ(opaque.as<Rect>()->width, 3);
    EXPECT_FALSE(opaque.as<int>());
    EXPECT_FALSE(Any(3).as<Rect>());
}

TEST(Any, DescriptionShowsTheWholeValue) {
    // The keys are given as b, a, c but the description must list them in key order. Strings are
    // quoted inside a container, whereas a string at the top level prints bare, as "top" does
    // below.
    Dict dict{{"b", Array{Any(true), Any("x"), Any()}}, {"a", 1.5}, {"c", Dict{}}};
    EXPECT_EQ(Any(dict).description(), R"({"a": 1.5, "b": [true, "x", null], "c": {}})");
    EXPECT_EQ(Any("top").description(), "top");
    EXPECT_EQ(Any(0.1).description(), "0.1");
    auto thing = std::make_shared<Thing>();
    // An object inside a container contributes its own description, without quotes around it.
    EXPECT_EQ(Any(Array{Any(thing)}).description(), "[" + thing->description() + "]");
}

TEST(Json, TopLevelFragmentsOnlyWhenAsked) {
    struct Case {
        std::string text;
        bool strict;  // accepted without options
        bool fragments;  // accepted with AllowFragments
    };
    // Texts holding a NUL pass an explicit length, because building a std::string from a bare
    // literal would stop at the first NUL and drop the bytes under test. The UTF-16 row fails for
    // the same reason that the row with junk after a NUL succeeds: reading stops at the first NUL,
    // which there leaves only an opening bracket.
    const Case cases[] = {
        {R"({"a":1})", true, true},
        {"[1,2]", true, true},
        {"  [ ]  ", true, true},
        {"\xEF\xBB\xBF{}", true, true},  // byte-order mark
        {R"("abc")", false, true},
        {"12", false, true},
        {"-0.5", false, true},
        {"true", false, true},
        {"null", false, true},
        {"", false, false},
        {"   ", false, false},
        {"[1,]", false, false},
        {R"({"a":1}x)", false, false},
        {R"({'a':1})", false, false},
        {"[1] [2]", false, false},
        {"[\"\xFF\"]", false, false},  // invalid UTF-8 inside a string
        {"[\"\xED\xA0\x80\"]", false, false},  // encoded surrogate
        {R"(["\ud800"])", false, false},  // lone escaped surrogate
        {R"(["\udc00x"])", false, false},  // lone escaped low half
        {R"({"\ud800\u0041":1})", false, false},  // high half not followed by a low one, in a key
        {R"(["\ud83d\ude00\uD7FF\uE000"])", true, true},  // a pair, and the code points around the halves
        {"[1]\xEF\xBB\xBF", false, false},  // a byte-order mark only at the start
        {"[1e400]", false, false},  // out of double range
        {"[\"" + std::string(40, 'a') + "\x1F" + std::string(40, 'a') + "\"]", false, false},  // raw control
        {std::string("[\0]", 3), false, false},
        {std::string("[1]\0x\xFF", 6), true, true},  // a NUL ends the text: the rest is not read
        {std::string("\0[1]", 4), false, false},
        {std::string("[\0\"\0a\0\"\0]\0", 10), false, false},  // UTF-16 text
    };
    // Every text is parsed twice, without options and with AllowFragments. The option only widens
    // what is accepted: no row is true in the first column and false in the second.
    for (auto& c : cases) {
        EXPECT_EQ(plat::parseJson(c.text).has_value(), c.strict) << c.text;
        EXPECT_EQ(plat::parseJson(c.text, JsonRead::AllowFragments).has_value(), c.fragments) << c.text;
    }
    auto fragment = plat::parseJson(R"("a\/b\u00e9")", JsonRead::AllowFragments);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->asString(), "a/b\xC3\xA9");
}

TEST(Json, NumbersKeepTheirKind) {
    // Integers step through the kinds as they grow: up to 9223372036854775807 they are Int, one
    // more makes UInt, and 18446744073709551616, one past the unsigned maximum, falls back to
    // Double. A fraction or an exponent gives Double even for whole values such as 1.0 and 1e2.
    auto parsed = plat::parseJson(
        "[0, -1, 9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616,"
        " -9223372036854775808, 1.0, 1e2, 10.5]");
    ASSERT_TRUE(parsed);
    auto& a = *parsed->asArray();
    EXPECT_EQ(a[0].kind(), Any::Kind::Int);
    EXPECT_EQ(a[1].asInt(), -1);
    EXPECT_EQ(a[2].asInt(), INT64_MAX);
    EXPECT_EQ(a[3].kind(), Any::Kind::UInt);
    EXPECT_EQ(a[3].asUInt(), 9223372036854775808ull);
    EXPECT_EQ(a[4].asUInt(), UINT64_MAX);
    EXPECT_EQ(a[5].kind(), Any::Kind::Double);
    EXPECT_EQ(a[6].asInt(), INT64_MIN);
    EXPECT_EQ(a[7].kind(), Any::Kind::Double);
    EXPECT_EQ(a[8].kind(), Any::Kind::Double);
    EXPECT_EQ(a[9].asDouble(), 10.5);
}

TEST(Json, NumbersAtTheEdgesOfTheDoubleRangeReadExactlyOrFail) {
    // An empty expectation means the whole parse must fail. The range is judged on the resulting
    // value, not on the exponent alone: 10e307 is 1e308 and fits, 100e307 is 1e309 and does not,
    // and 0e400 is simply zero. Too small is no error; it rounds to zero.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.7976931348623157e308", 1.7976931348623157e308},  // the largest double
        {"1.8e308", std::nullopt},
        {"100e307", std::nullopt},
        {"10e307", 1e308},
        {"0e400", 0.0},  // exponent past the range, value zero
        {"-0e999", -0.0},
        {"0.0e309", 0.0},
        {"4.9e-324", 4.9406564584124654e-324},  // the smallest denormal
        {"2e-324", 0.0},  // below half of it: rounds to zero
        {"1e-400", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},  // integer beyond 64 bits
    };
    for (const auto& [text, expected] : cases) {
        auto parsed = plat::parseJson(std::string("[") + text + "]");
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        // The assertion above has established that both sides are empty here, so there is no
        // number to look at.
        if (!expected) continue;
        const Any& number = parsed->asArray()->front();
        ASSERT_EQ(number.kind(), Any::Kind::Double) << text;
        EXPECT_EQ(*number.asDouble(), *expected) << text;
        // -0.0 and 0.0 compare equal, so the value check alone would miss a lost minus sign in the
        // "-0e999" row.
        EXPECT_EQ(std::signbit(*number.asDouble()), std::signbit(*expected)) << text;
    }
}

TEST(Json, DuplicateKeysLastWinsAndDepthIsBounded) {
    // The repeated key changes kind each time, from number to object to string. The last value
    // must replace the earlier ones outright, leaving one entry and nothing merged from the
    // object.
    auto parsed = plat::parseJson(R"({"k":1,"k":{"x":true},"k":"last"})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->find("k")->asString(), "last");
    EXPECT_EQ(parsed->asDict()->size(), 1u);

    // Builds balanced empty arrays, so nested(2) is "[[]]". The limit is inclusive: exactly
    // kJsonMaxDepth levels parse and one more is refused. The very deep text must come back as an
    // ordinary failure instead of exhausting the stack.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(plat::parseJson(nested(plat::kJsonMaxDepth)));
    EXPECT_FALSE(plat::parseJson(nested(plat::kJsonMaxDepth + 1)));
    EXPECT_FALSE(plat::parseJson(nested(200000)));
}

TEST(Json, WriterEscapesSlashAndOptionallyHtml) {
    Dict dict{{"url", "https://a/b"},
              {"page", "</script>&<b>"},
              {"sep", "x\xE2\x80\xA8y\xE2\x80\xA9"},
              {"t", "\"q\"\\\n\xC3\xA9"}};
    // Slashes are escaped even without options, while the line separators U+2028 and U+2029 and
    // the accented letter pass through as UTF-8. The expected text alternates literal styles
    // because raw strings do not interpret \x escapes, and the members appear in key order, not in
    // the order given above.
    EXPECT_EQ(writeText(dict), R"({"page":"<\/script>&<b>","sep":")"
                               "x\xE2\x80\xA8y\xE2\x80\xA9"
                               R"(","t":"\"q\"\\\n)"
                               "\xC3\xA9"
                               R"(","url":"https:\/\/a\/b"})");
    EXPECT_EQ(writeText(dict, JsonWrite::HtmlSafe),
              R"({"page":"\u003c\/script\u003e\u0026\u003cb\u003e","sep":"x\u2028y\u2029","t":"\"q\"\\\n)"
              "\xC3\xA9"
              R"(","url":"https:\/\/a\/b"})");
    // The escaped text reads back as the same value.
    for (auto options : {JsonWrite::None, JsonWrite::HtmlSafe, JsonWrite::Pretty | JsonWrite::HtmlSafe}) {
        auto bytes = plat::writeJson(dict, options);
        ASSERT_TRUE(bytes);
        // Comparing parsed values rather than text makes whitespace and the choice of escapes
        // irrelevant; only a change of meaning can fail here.
        EXPECT_EQ(plat::parseJson(*bytes), Any(dict));
    }
}

TEST(Json, PrettyWriterIndents) {
    Dict dict{{"a", Array{1, 2}}, {"b", Dict{}}};
    // Pretty output indents by two spaces per level and puts a space after the colon. Empty
    // containers stay on one line, both nested and at the top.
    EXPECT_EQ(writeText(dict, JsonWrite::Pretty), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}");
    EXPECT_EQ(writeText(Dict{}, JsonWrite::Pretty), "{}");
    // The ".0" has to be kept: written as 1000, the number would read back as an integer and
    // change its kind.
    EXPECT_EQ(writeText(Any(1000.0)), "1000.0");
    EXPECT_EQ(writeText(Any(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
}

TEST(Json, WriterReportsWhatJsonCannotHold) {
    auto thing = std::make_shared<Thing>();
    // One bad value makes the whole write fail, however deep it sits and whether it is a key or a
    // value. In "\xC3(" the first byte announces a two-byte sequence, but the parenthesis is not a
    // continuation byte.
    const std::pair<const char*, Any> cases[] = {
        {"NaN", Array{std::nan("")}},
        {"infinity", Dict{{"x", Array{std::numeric_limits<double>::infinity()}}}},
        {"invalid UTF-8", Dict{{"x", "\xC3("}}},
        {"invalid UTF-8 key", Dict{{"\xFF", 1}}},
        {"object", Dict{{"x", Any(thing)}}},
        {"opaque", Array{Any::opaque(5)}},
    };
    for (auto& [name, value] : cases) {
        EXPECT_FALSE(plat::writeJson(value)) << name;
        EXPECT_FALSE(plat::writeJson(value, JsonWrite::Pretty)) << name;
    }
}

TEST(Json, ValidJsonObject) {
    auto thing = std::make_shared<Thing>();
    // Validity needs a dictionary or an array at the top and only representable values inside.
    // Null shows the difference: it is accepted as an array element but refused on its own. An
    // infinity, an object or an opaque value spoils its container.
    const std::pair<Any, bool> cases[] = {
        {Dict{}, true},
        {Array{}, true},
        {Dict{{"a", Array{Any(), true, 1, -1.5, "s", Dict{}}}}, true},
        {Any("text"), false},
        {Any(3), false},
        {Any(), false},
        {Dict{{"a", std::numeric_limits<double>::infinity()}}, false},
        {Array{Any(thing)}, false},
        {Array{Any::opaque(std::string("x"))}, false},
    };
    for (auto& [value, valid] : cases) EXPECT_EQ(plat::isValidJsonObject(value), valid) << value.description();
}

TEST(JsonDecoder, StrictScalars) {
    auto parsed = plat::parseJson(R"({
        "amount": 1000, "negative": -5, "whole": 3.0, "big": 1000.0, "fraction": 10.5,
        "flag": true, "text": "302", "nothing": null, "list": ["a", "b"], "mixed": ["a", 1],
        "map": {"k": "v"}, "badMap": {"k": 1}, "huge": 1e30
    })");
    ASSERT_TRUE(parsed);
    // No options are passed, so this decoder is strict: 1000 decodes as an integer, but 1000.0
    // does not.
    plat::JsonDecoder decoder(*parsed);

    EXPECT_EQ(decoder.decode<std::uint64_t>("amount"), 1000u);
    EXPECT_EQ(decoder.decode<int>("negative"), -5);
    EXPECT_EQ(decoder.decode<double>("fraction"), 10.5);
    EXPECT_EQ(decoder.decode<bool>("flag"), true);
    EXPECT_EQ(decoder.decode<std::string>("text"), "302");
    EXPECT_EQ(decoder.decode<std::vector<std::string>>("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ((decoder.decode<std::map<std::string, std::string>>("map")),
              (std::map<std::string, std::string>{{"k", "v"}}));
    // decodeIfPresent gives an empty optional for an absent key and for a null alike, and contains
    // follows the same rule by reporting false for the null member.
    EXPECT_EQ(decoder.decodeIfPresent<int>("missing"), std::nullopt);
    EXPECT_EQ(decoder.decodeIfPresent<int>("nothing"), std::nullopt);
    EXPECT_TRUE(decoder.contains("amount"));
    EXPECT_FALSE(decoder.contains("nothing"));

    // Each of these is refused by both decode and decodeIfPresent.
    auto refused = [&](auto decodeOne, const char* key) {
        try {
            decodeOne(key);
            ADD_FAILURE() << key << " decoded";
        } catch (const plat::DecodeError& error) {
            EXPECT_EQ(error.key, key);
            EXPECT_NE(error.reason.find("type mismatch"), std::string::npos) << error.reason;
        }
    };
    auto asU64 = [&](const char* k) { return decoder.decodeIfPresent<std::uint64_t>(k); };
    auto asI64 = [&](const char* k) { return decoder.decodeIfPresent<std::int64_t>(k); };
    auto asInt = [&](const char* k) { return decoder.decode<int>(k); };
    auto asBool = [&](const char* k) { return decoder.decode<bool>(k); };
    auto asString = [&](const char* k) { return decoder.decodeIfPresent<std::string>(k); };
    // A value outside the target's range counts as a type mismatch too: -5 is an integer, yet it
    // is refused for an unsigned target in the same way as text or a Boolean.
    for (auto key : {"negative", "whole", "big", "fraction", "flag", "text"}) refused(asU64, key);
    for (auto key : {"whole", "fraction", "flag", "text", "huge"}) refused(asI64, key);
    refused(asInt, "whole");  // 3.0 is not an int
    refused(asBool, "amount");
    refused(asString, "amount");
    // Containers are decoded whole or not at all: the valid "a" before the number does not give a
    // partial list.
    refused([&](const char* k) { return decoder.decode<std::vector<std::string>>(k); }, "mixed");
    refused([&](const char* k) { return decoder.decode<std::map<std::string, std::string>>(k); }, "badMap");
    refused([&](const char* k) { return decoder.decode<double>(k); }, "flag");
}

TEST(JsonDecoder, MissingAndNullAreErrorsForDecode) {
    auto parsed = plat::parseJson(R"({"nothing": null})");
    plat::JsonDecoder decoder(*parsed);
    // The reasons must match exactly, which lets a caller tell an absent key from an explicit
    // null. std::pair decays the literals to const char*, so both elements get the one type that
    // the braced list needs.
    for (auto [key, reason] : {std::pair{"absent", "missing"}, std::pair{"nothing", "null"}}) {
        try {
            decoder.decode<std::string>(key);
            ADD_FAILURE() << key;
        } catch (const plat::DecodeError& error) {
            EXPECT_EQ(error.key, key);
            EXPECT_EQ(error.reason, reason);
        }
    }
    Any notObject = Array{};
    // Construction from an array succeeds; the error appears on the first read. Even
    // decodeIfPresent throws then, because a value that is not an object is a mismatch and not a
    // missing member.
    plat::JsonDecoder wrong(notObject);
    EXPECT_THROW(wrong.decodeIfPresent<int>("a"), plat::DecodeError);
}

TEST(JsonDecoder, WholeFractionsCountAsIntegersOnlyWhenAsked) {
    auto parsed = plat::parseJson(R"({"big": 1000.0, "fraction": 10.5, "negative": -2.0, "huge": 1e30})");
    // The option relaxes only the fraction rule, and range checks still apply afterwards. So -2.0
    // decodes as signed but not as unsigned, 10.5 is refused, and 1e30, though whole, lies far
    // beyond 64 bits.
    plat::JsonDecoder lenient(*parsed, {.wholeFractionsAsIntegers = true});
    EXPECT_EQ(lenient.decode<std::uint64_t>("big"), 1000u);
    EXPECT_EQ(lenient.decode<int>("big"), 1000);
    EXPECT_EQ(lenient.decode<std::int64_t>("negative"), -2);
    EXPECT_THROW(lenient.decode<std::uint64_t>("negative"), plat::DecodeError);
    EXPECT_THROW(lenient.decode<std::uint64_t>("fraction"), plat::DecodeError);
    EXPECT_THROW(lenient.decode<std::int64_t>("huge"), plat::DecodeError);
    EXPECT_THROW(lenient.decode<int>("huge"), plat::DecodeError);

    // The free functions follow the same option and are strict by default. A Boolean does not
    // become a number even in lenient mode.
    EXPECT_EQ(plat::integerValue(Any(1000.0), {.wholeFractionsAsIntegers = true}), 1000);
    EXPECT_EQ(plat::integerValue(Any(1000.0)), std::nullopt);
    EXPECT_EQ(plat::unsignedValue(Any(true), {.wholeFractionsAsIntegers = true}), std::nullopt);
}

}  // namespace
