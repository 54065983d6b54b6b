/*
 * Pins down the template rules of plat::format: arguments are taken in turn or by a one-based
 * index, their type need not match the conversion, and a conversion that is unknown or has no
 * argument stays in the output as written. The last test covers two-digit hex output.
 */
#include "platform/foundation/Format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::format;

TEST(Format, SequentialConversions) {
    EXPECT_EQ(format("%@_Localizable", {"fr"}), "fr_Localizable");
    EXPECT_EQ(format("error_%@_Localizable", {"en"}), "error_en_Localizable");
    EXPECT_EQ(format("%d x %@ %@", {int64_t{3}, "EUR", "10.00"}), "3 x EUR 10.00");
    EXPECT_EQ(format("%i|%ld|%lld", {int64_t{-1}, int64_t{2}, int64_t{9223372036854775807}}),
              "-1|2|9223372036854775807");
    EXPECT_EQ(format("%@", {int64_t{42}}), "42");  // an integer through %@
    EXPECT_EQ(format("%d", {"text"}), "text");  // a text through %d
    EXPECT_EQ(format("no conversion", {int64_t{1}}), "no conversion");
    EXPECT_EQ(format("", {}), "");
}

TEST(Format, PositionalConversions) {
    EXPECT_EQ(format("%3$@ %1$d x %2$@", {int64_t{3}, "EUR", "10.00"}), "10.00 3 x EUR");
    EXPECT_EQ(format("%1$@ %1$@", {"a"}), "a a");
    EXPECT_EQ(format("%2$lld", {"x", int64_t{7}}), "7");
    // Positional conversions do not move the sequential position.
    EXPECT_EQ(format("%2$@ %@", {"a", "b"}), "b a");
}

TEST(Format, NeverReadsPastItsArguments) {
    EXPECT_EQ(format("%@ and %@", {"one"}), "one and %@");
    // The unfilled %d is kept and scanning goes on behind it, so %% still shrinks to a single
    // percent sign.
    EXPECT_EQ(format("%d%%", {}), "%d%");
    EXPECT_EQ(format("%3$@", {"a", "b"}), "%3$@");
    // Indexes start at 1, so 0 is out of range like 3 is for two arguments.
    EXPECT_EQ(format("%0$@", {"a"}), "%0$@");
    // This index exceeds the largest 64-bit value, 18446744073709551615. It must count as out of
    // range and not wrap round to a small, valid one.
    EXPECT_EQ(format("%99999999999999999999$@", {"a"}), "%99999999999999999999$@");
    EXPECT_EQ(format("%@ %@ %@", {}), "%@ %@ %@");
    const std::vector<plat::FmtArg> none;
    EXPECT_EQ(format("%lld", none), "%lld");
}

TEST(Format, PercentAndUnknownConversionsStayLiteral) {
    EXPECT_EQ(format("width: 100%; %@", {"{}"}), "width: 100%; {}");
    EXPECT_EQ(format("100%%", {}), "100%");
    EXPECT_EQ(format("%s %x %f %5d %-d", {"a", int64_t{1}}), "%s %x %f %5d %-d");
    EXPECT_EQ(format("trailing %", {}), "trailing %");
    EXPECT_EQ(format("%l", {int64_t{1}}), "%l");
    EXPECT_EQ(format("%1$s", {"a"}), "%1$s");
    // Unknown conversions take no argument: the next known one gets the first.
    EXPECT_EQ(format("%s %@", {"a"}), "%s a");
    // Text arguments are inserted verbatim, never re-read as templates.
    EXPECT_EQ(format("%@ %@", {"%@", "x"}), "%@ x");
}

TEST(Format, HexTwoUpperDigits) {
    EXPECT_EQ(plat::hex2Upper(0x00), "00");
    EXPECT_EQ(plat::hex2Upper(0x0A), "0A");
    EXPECT_EQ(plat::hex2Upper(0xFE), "FE");
}

}  // namespace
