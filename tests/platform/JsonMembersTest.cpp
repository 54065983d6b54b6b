/*
 * Reads single members of a parsed JSON object through readers that differ by kind, and checks
 * what each gives when the kind fits and when it does not. The tests start from one fixture
 * object, passed either as a Dict or wrapped in an Any. A reader signals "not there" with an empty
 * optional or a null pointer, so a wrong kind and an absent key look the same to the caller.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonMembers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using plat::Any;
using plat::Array;
using plat::Dict;

namespace {

// One object holding a member of every kind; each reader must find only its own kind.
Dict everyKind() {
    // Both the parse result and the dictionary pointer are dereferenced unchecked, so this text
    // must stay valid JSON with an object at the top. The return copies the dictionary, which lets
    // it outlive the local parse result.
    auto parsed = plat::parseJson(
        R"({"s": "text", "i": 42, "big": 18446744073709551615, "whole": 3.0, "half": 2.5, "b": true,
            "o": {"k": "v"}, "a": [1, 2], "n": null, "digits": "302", "one": 1})");
    return *parsed->asDict();
}

}  // namespace

TEST(JsonMembers, EachReaderFindsOnlyItsOwnKind) {
    const Dict object = everyKind();
    struct Case {
        const char* key;
        std::optional<std::string> string;
        std::optional<std::int64_t> integer;
        std::optional<bool> boolean;
        bool isObject;
        bool isArray;
    };
    // Empty optionals and false flags mean the reader must find nothing under that key. A row such
    // as "big" is therefore refused by the five typed readers, yet presentMember below still has
    // to find it.
    const Case cases[] = {
        {"s", "text", std::nullopt, std::nullopt, false, false},
        {"i", std::nullopt, 42, std::nullopt, false, false},
        {"big", std::nullopt, std::nullopt, std::nullopt, false, false},  // beyond int64: missing
        {"whole", std::nullopt, std::nullopt, std::nullopt, false, false},  // 3.0 is not an integer
        {"b", std::nullopt, std::nullopt, true, false, false},
        {"o", std::nullopt, std::nullopt, std::nullopt, true, false},
        {"a", std::nullopt, std::nullopt, std::nullopt, false, true},
        {"n", std::nullopt, std::nullopt, std::nullopt, false, false},  // null counts as missing
        {"digits", "302", std::nullopt, std::nullopt, false, false},  // never read as a number
        {"one", std::nullopt, 1, std::nullopt, false, false},  // never read as a Boolean
        {"absent", std::nullopt, std::nullopt, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(plat::stringMember(object, c.key), c.string);
        EXPECT_EQ(plat::integerMember(object, c.key), c.integer);
        EXPECT_EQ(plat::boolMember(object, c.key), c.boolean);
        EXPECT_EQ(plat::objectMember(object, c.key) != nullptr, c.isObject);
        EXPECT_EQ(plat::arrayMember(object, c.key) != nullptr, c.isArray);
        // Presence ignores the kind: only an absent key or a null gives a null pointer. The
        // std::string on the right makes this compare text; two const char* operands would compare
        // addresses.
        EXPECT_EQ(plat::presentMember(object, c.key) != nullptr, object.count(c.key) && c.key != std::string("n"));
    }
}

TEST(JsonMembers, WholeFractionsAreIntegersOnlyWhenAsked) {
    const Dict object = everyKind();
    const plat::JsonDecoderOptions lenient{.wholeFractionsAsIntegers = true};
    // The option admits a double only when nothing follows the point: 3.0 reads as 3, while 2.5 is
    // refused rather than rounded. Text stays text with or without it.
    EXPECT_EQ(plat::integerMember(object, "whole", lenient), 3);
    EXPECT_EQ(plat::integerMember(object, "half", lenient), std::nullopt);
    EXPECT_EQ(plat::integerMember(object, "s", lenient), std::nullopt);
}

TEST(JsonMembers, ValuesThatAreNotObjectsHaveNoMembers) {
    const Any object(everyKind());
    EXPECT_EQ(plat::stringMember(object, "s"), "text");
    // Both results are pointers, so equality here means the same dictionary inside the held
    // object, not merely one with equal contents.
    EXPECT_EQ(plat::objectMember(object, "o"), plat::objectMember(*object.asDict(), "o"));
    // The last value is an array whose only element does have an "s" member. It must still give
    // nothing, because the readers do not descend into array elements.
    for (const Any& notAnObject : {Any(), Any("s"), Any(3), Any(Array{Any(Dict{{"s", Any("text")}})})}) {
        EXPECT_EQ(plat::stringMember(notAnObject, "s"), std::nullopt);
        EXPECT_EQ(plat::arrayMember(notAnObject, "a"), nullptr);
        EXPECT_EQ(plat::presentMember(notAnObject, "s"), nullptr);
    }
}
