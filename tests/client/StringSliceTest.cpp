/*
 * Runs a table of cases through slice, which cuts out the text between a start marker and the
 * first end marker after it. The expected values cover overlapping, repeated, empty and missing
 * markers as well as canonically equivalent text.
 */
#include "sdk/Util/StringSlice.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

struct SliceCase {
    const char* name;
    std::string subject;
    std::string from;
    std::string to;
    // nullopt means no slice was found, which differs from an empty slice: "ab" cut between "a"
    // and "b" gives "".
    std::optional<std::string> expected;
};

TEST(StringSlice, CutsBetweenMarkers) {
    const SliceCase cases[] = {
        {"simple", "a[b]c", "[", "]", "b"},
        {"first start marker counts", "x<a<b>", "<", ">", "a<b"},
        {"shortest slice", "<a>b>", "<", ">", "a"},
        {"end marker only before start", ">a<b", "<", ">", std::nullopt},
        {"end marker overlapping start", "abc", "ab", "bc", std::nullopt},
        {"adjacent markers give empty", "ab", "a", "b", ""},
        {"same marker twice", "|x|y|", "|", "|", "x"},
        {"empty start marker", "abc", "", "c", std::nullopt},
        {"empty end marker", "abc", "a", "", std::nullopt},
        {"empty subject", "", "a", "b", std::nullopt},
        {"no start marker", "abc", "x", "c", std::nullopt},
        {"keeps quotes, braces and line breaks", "S{\"a\": 1,\n \"b\"}E", "S", "E", "{\"a\": 1,\n \"b\"}"},
        {"canonical equivalence", "caf\u00e9[x]", "cafe\u0301[", "]", "x"},
        {"client answer layout", "{\"clientAnswer\":{\"k\":\"v\"},\"hash\":\"h\"}", "\"clientAnswer\":", ",\"hash\"",
         "{\"k\":\"v\"}"},
        {"space after comma is not the marker", "{\"clientAnswer\":{}, \"hash\":\"h\"}",
         "\"clientAnswer\":", ",\"hash\"", std::nullopt},
        {"field name of a bad-parameter detail", "invalid value: cardHolderName (max 64)", ": ", " (",
         "cardHolderName"},
    };
    // The search for the end marker starts after the whole start marker: in "abc", "ab" uses up
    // the b, so "bc" is not found.
    for (const auto& c : cases) EXPECT_EQ(slice(c.subject, c.from, c.to), c.expected) << c.name;
}

}  // namespace
}  // namespace vemo
