#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

namespace {

const std::string kDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/plist/";

TEST(PropertyList, XmlAndBinaryKeepTheirTypes) {
    for (auto file : {"types.plist", "types.bplist"}) {
        SCOPED_TRACE(file);
        auto dict = plat::readPlistDictionary(kDir + file);
        ASSERT_TRUE(dict);
        auto& d = *dict;
        EXPECT_EQ(d.at("SDKMode").asString(), "TEST");
        EXPECT_EQ(d.at("ActiveLog").asBool(), true);
        EXPECT_FALSE(d.at("ActiveLog").asString());  // a Bool never reads as a string
        EXPECT_EQ(d.at("Disabled").asBool(), false);
        EXPECT_EQ(d.at("Count").asInt(), 42);
        EXPECT_FALSE(d.at("Count").asString());
        EXPECT_FALSE(d.at("Count").asBool());
        EXPECT_EQ(d.at("Negative").asInt(), -7);
        EXPECT_EQ(d.at("Ratio").kind(), plat::Any::Kind::Double);
        EXPECT_EQ(d.at("Ratio").asDouble(), 0.5);
        EXPECT_EQ(d.at("Blob").as<plat::Bytes>(), (plat::Bytes{0x00, 0x01, 0xff}));
        auto when = d.at("When").as<plat::PlistDate>();
        ASSERT_TRUE(when);
        EXPECT_DOUBLE_EQ(when->secondsSince1970, 978307200.0 + 86400.0);
        EXPECT_FALSE(d.at("When").asDouble());
        auto* list = d.at("List").asArray();
        ASSERT_TRUE(list);
        EXPECT_EQ(*list, (plat::Array{"a", 1, true}));
        auto* colors = d.at("PaymentSDKColor").asDict();
        ASSERT_TRUE(colors);
        EXPECT_EQ(colors->at("primary").asString(), "#112233");
        EXPECT_TRUE(d.at("Empty").asDict()->empty());
    }
}

TEST(PropertyList, AbsentWhenNotADictionaryFile) {
    EXPECT_FALSE(plat::readPlistDictionary(kDir + "array-root.plist"));
    EXPECT_FALSE(plat::readPlistDictionary(kDir + "no-such-file.plist"));
    EXPECT_FALSE(plat::readPlistDictionary(kDir));  // a directory
    for (std::string text : {"", "not a plist", "{\"a\":1}", "<plist><dict><key>a</key>"}) {
        EXPECT_FALSE(plat::readPlistDictionary(plat::Bytes(text.begin(), text.end()))) << text;
    }
}

}  // namespace

namespace {

TEST(PropertyList, DamagedKeysDoNotStopTheApp) {
    // A binary file whose dictionary key holds a NUL character.
    auto dict = plat::readPlistDictionary(kDir + "nul-key.bplist");
    if (dict) {
        for (auto& [key, value] : *dict) EXPECT_EQ(key.find('\0'), std::string::npos);
    }
}

TEST(PropertyList, NumbersKeepTheirPrecision) {
    auto dict = plat::readPlistDictionary(kDir + "numbers.bplist");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->at("r").asDouble(), 0.1234567890123456789);
    EXPECT_EQ(dict->at("big").asDouble(), 1e300);
    EXPECT_EQ(dict->at("neg").asDouble(), -2.5e-10);
    EXPECT_EQ(dict->at("min").asInt(), INT64_MIN);
    EXPECT_EQ(dict->at("max").asInt(), INT64_MAX);
    EXPECT_EQ(dict->at("s").asString(), "tab\there <&>");
}

}  // namespace
