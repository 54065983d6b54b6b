/*
 * Checks how SDK settings are read from a bundle's Info entries: the mode, the log switch, the
 * error-reporting key, the version string and the table that maps a platform prefix to a server
 * address. Most tests build a TempBundle from a list of entries, install it and then ask
 * Configuration or Vemo for the result. The mode is frozen at its first read, so a test that needs
 * new values has to install the new bundle before asking again. Missing or wrongly typed entries
 * are expected to give defaults, not errors.
 */
#include "sdk/Configurations/Configuration.h"

#include "platform/foundation/Base64.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <vemo/Vemo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemo::Configuration;
using vemo::Vemo;
using vemo::test::InfoEntries;
using vemo::test::TempBundle;

class ConfigurationTest : public vemo::test::CoreFixture {};

// Encodes a table written as plain JSON, because the PlatformMapping entry holds the base64 text
// of the JSON document and not the JSON itself.
std::string mapping(const std::string& json) { return plat::base64Encode(json); }

// No TempBundle is installed here, so the values come from the source tree's bundle that the
// fixture points to. A new SDK version in that bundle has to be matched in this test.
TEST_F(ConfigurationTest, SourceBundleSettings) {
    EXPECT_EQ(Configuration::kSDKMode(), "PROD");
    EXPECT_FALSE(Configuration::kActiveLog());
    EXPECT_NE(Configuration::kErrorReportingKey(), Configuration::kInvalidErrorReportingKey);
    EXPECT_EQ(Vemo::getSDKVersion(), "1.0.0");
    EXPECT_EQ(Vemo::getFormTokenVersion(), 3);
    // Every platform of the shipped table is served over HTTPS.
    for (const char* platform : {"01", "02", "03", "04"}) {
        EXPECT_EQ(Configuration::getDomainByIdentify(platform).rfind("https://", 0), 0u) << platform;
    }
}

TEST_F(ConfigurationTest, MissingInfoGivesDefaults) {
    TempBundle bundle;  // no Info.plist at all
    bundle.install();
    EXPECT_EQ(Configuration::kSDKMode(), "PROD");
    EXPECT_FALSE(Configuration::kActiveLog());
    EXPECT_EQ(Configuration::kErrorReportingKey(), Configuration::kInvalidErrorReportingKey);
    EXPECT_EQ(Configuration::getDomainByIdentify("01"), "InvalidPlatformMapping");
    // The version has no "_RC_" suffix because the mode falls back to "PROD", and the absent
    // version string reads as empty.
    EXPECT_EQ(Vemo::getSDKVersion(), "");
}

// Logging turns on for the string "true" in any of the letter cases listed, and for nothing else
// in the table. A real boolean true stays off, since the entry has to be a string, and the leading
// space in " true" is not trimmed.
TEST_F(ConfigurationTest, ActiveLogTable) {
    struct Case {
        // nullopt leaves the entry out of the bundle, which is a different case from an entry
        // holding an empty string.
        std::optional<vemo::test::InfoValue> value;
        bool active;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false},       {std::string("true"), true},
        {std::string("TRUE"), true}, {std::string("True"), true},
        {std::string("yes"), false}, {std::string("1"), false},
        {std::string(""), false},    {true, false},
        {std::int64_t{1}, false},    {std::string(" true"), false},
    };
    for (const auto& c : cases) {
        InfoEntries info;
        if (c.value) info.emplace_back("ActiveLog", *c.value);
        TempBundle bundle(info);
        bundle.install();
        EXPECT_EQ(Configuration::kActiveLog(), c.active) << testing::PrintToString(c.value);
    }
}

TEST_F(ConfigurationTest, ModeAndErrorReportingKeyKeepTheirTypes) {
    // Both entries exist but are not strings, so they count as absent: the boolean mode gives
    // "PROD" and the integer key gives the invalid-key constant.
    TempBundle bundle(InfoEntries{{"SDKMode", true}, {"ErrorReportingKey", std::int64_t{3}}});
    bundle.install();
    EXPECT_EQ(Configuration::kSDKMode(), "PROD");
    EXPECT_EQ(Configuration::kErrorReportingKey(), Configuration::kInvalidErrorReportingKey);

    TempBundle empty(InfoEntries{{"SDKMode", std::string("")}, {"ErrorReportingKey", std::string("")}});
    empty.install();
    EXPECT_EQ(Configuration::kSDKMode(), "");  // an empty string is still a string
    EXPECT_EQ(Configuration::kErrorReportingKey(), "");
}

TEST_F(ConfigurationTest, SettingsAreFrozenAtFirstUse) {
    TempBundle first(InfoEntries{{"SDKMode", std::string("INTE")}});
    first.install();
    EXPECT_EQ(Configuration::kSDKMode(), "INTE");
    TempBundle second(InfoEntries{{"SDKMode", std::string("PVF")}});
    // Changing the directory directly, instead of calling second.install(), skips the reset of the
    // frozen values. With install() the mode would be read again and this test would prove
    // nothing.
    plat::Env::current().sdkBundleDir = second.path();  // no reset: the mode stays
    EXPECT_EQ(Configuration::kSDKMode(), "INTE");
}

// The build number is added only when the mode is exactly "INTE": "2.1.0" and "57" give
// "2.1.0_RC_57", while "PROD", "inte" or no mode give "2.1.0". A part that is missing or not a
// string becomes empty, but the "_RC_" stays, so integers 2 and 57 give just "_RC_".
TEST_F(ConfigurationTest, VersionTable) {
    struct Case {
        InfoEntries info;
        std::string version;
    };
    const std::vector<Case> cases = {
        {{{"CFBundleShortVersionString", std::string("2.1.0")}, {"CFBundleVersion", std::string("57")}}, "2.1.0"},
        {{{"SDKMode", std::string("PROD")},
          {"CFBundleShortVersionString", std::string("2.1.0")},
          {"CFBundleVersion", std::string("57")}},
         "2.1.0"},
        {{{"SDKMode", std::string("INTE")},
          {"CFBundleShortVersionString", std::string("2.1.0")},
          {"CFBundleVersion", std::string("57")}},
         "2.1.0_RC_57"},
        {{{"SDKMode", std::string("INTE")}, {"CFBundleShortVersionString", std::string("2.1.0")}}, "2.1.0_RC_"},
        {{{"SDKMode", std::string("inte")},
          {"CFBundleShortVersionString", std::string("2.1.0")},
          {"CFBundleVersion", std::string("57")}},
         "2.1.0"},
        {{{"SDKMode", std::string("INTE")}, {"CFBundleVersion", std::string("57")}}, "_RC_57"},
        {{{"SDKMode", std::string("INTE")},
          {"CFBundleShortVersionString", std::int64_t{2}},
          {"CFBundleVersion", std::int64_t{57}}},
         "_RC_"},
    };
    for (const auto& c : cases) {
        TempBundle bundle(c.info);
        bundle.install();
        EXPECT_EQ(Vemo::getSDKVersion(), c.version);
    }
}

TEST_F(ConfigurationTest, DomainByIdentifyTable) {
    struct Case {
        std::optional<vemo::test::InfoValue> platformMapping;
        std::string identifier;
        std::string domain;
    };
    // The order of the items matters. The bare 7 and the item with a numeric prefix must not stop
    // the search. "02" and "03" each appear twice: the first "02" has a string endpoint and is
    // passed over, so the second one answers, whereas the first "03" has an object endpoint
    // without "api" and ends the search. Swapping or merging these items would lose that
    // difference.
    const std::string table =
        mapping(R"({"items":[{"prefix":"01","endpoint":{"api":"https://one.vemo.example"}},)"
                R"({"prefix":"AB","endpoint":{"api":"https://ab.vemo.example","other":1}},)"
                R"(7,{"prefix":3,"endpoint":{"api":"https://number.vemo.example"}},)"
                R"({"prefix":"02","endpoint":"https://string-endpoint.vemo.example"},)"
                R"({"prefix":"02","endpoint":{"api":"https://two.vemo.example"}},)"
                R"({"prefix":"03","endpoint":{}},)"
                R"({"prefix":"03","endpoint":{"api":"https://three-later.vemo.example"}},)"
                R"({"prefix":"04","endpoint":{"api":42}},)"
                R"({"prefix":"05","endpoint":{"api":"http://plain.vemo.example"}}],"ignored":true})");
    const std::string invalid = "InvalidPlatformMapping";
    // The same table with line breaks and spaces inside the base64 text.
    std::string wrapped;
    // Ten is not a multiple of four, so breaks also fall inside base64's four-character groups.
    // The decoder therefore has to drop whitespace before grouping, not merely accept whole groups
    // on separate lines.
    for (size_t i = 0; i < table.size(); i += 10) wrapped += table.substr(i, 10) + "\n ";

    // The first rows vary the identifier against one good table, and the later ones vary the table
    // itself: absent, not a string, not base64, not JSON, or JSON of the wrong shape. Each failure
    // ends in the same fallback text, so callers cannot tell an unknown prefix from a broken
    // table.
    const std::vector<Case> cases = {
        {table, "01", "https://one.vemo.example"},
        {table, "AB", "https://ab.vemo.example"},
        {table, "ab", invalid},  // letter case differs
        {table, "0", invalid},  // only the beginning of a prefix
        {table, "01 ", invalid},
        {table, "", invalid},
        {table, "3", invalid},  // a number prefix is skipped
        {table, "02", "https://two.vemo.example"},  // a string endpoint is skipped
        {table, "03", invalid},  // the first match decides, even without "api"
        {table, "04", invalid},  // "api" of another type
        {table, "05", "http://plain.vemo.example"},  // the scheme is the caller's business
        {table, "99", invalid},
        {wrapped, "02", "https://two.vemo.example"},
        {std::nullopt, "01", invalid},
        {std::int64_t{12}, "01", invalid},
        {std::string("YQ=Y"), "01", invalid},  // bad base64 padding
        {std::string(""), "01", invalid},
        {mapping("not json"), "01", invalid},
        {mapping(R"([{"prefix":"01","endpoint":{"api":"https://one.vemo.example"}}])"), "01", invalid},
        {mapping(R"({"items":{"prefix":"01"}})"), "01", invalid},
        {mapping(R"({"elements":[]})"), "01", invalid},
        {mapping(R"("just a string")"), "01", invalid},
    };
    for (const auto& c : cases) {
        InfoEntries info;
        if (c.platformMapping) info.emplace_back("PlatformMapping", *c.platformMapping);
        TempBundle bundle(info);
        // Installing inside the loop makes each row read its own table instead of one kept from
        // the row before.
        bundle.install();
        EXPECT_EQ(Configuration::getDomainByIdentify(c.identifier), c.domain)
            << "[" << c.identifier << "] " << testing::PrintToString(c.platformMapping);
    }
}

}  // namespace
