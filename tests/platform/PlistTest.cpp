/*
 * Checks that plat::readPlistDictionary turns XML and binary property lists into the same typed
 * dictionary, and gives an empty result for input it cannot read. Ordinary cases come from fixture
 * files under kDir; extreme nesting is built in memory by the helpers in namespace deep and goes
 * through the overload that takes bytes. The last test then measures with deep::depthOf how much
 * nesting came back. A result has to be tested for presence before it is dereferenced, so
 * ASSERT_TRUE, which leaves the test on failure, comes before the lookups.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

namespace {

// The trailing slash lets file names be appended directly; kDir alone names the directory itself.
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
        // 978307200 is 2001-01-01 00:00 UTC in Unix seconds, the date binary property lists count
        // from; 86400 more makes it 2001-01-02.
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
    // Either outcome passes: the file is refused, or it is read and no key still holds the NUL.
    if (dict) {
        for (auto& [key, value] : *dict) EXPECT_EQ(key.find('\0'), std::string::npos);
    }
}

TEST(PropertyList, NumbersKeepTheirPrecision) {
    auto dict = plat::readPlistDictionary(kDir + "numbers.bplist");
    ASSERT_TRUE(dict);
    // Compared exactly, without a tolerance, so a reader that rounded the value to fewer digits on
    // the way would fail.
    EXPECT_EQ(dict->at("r").asDouble(), 0.1234567890123456789);
    EXPECT_EQ(dict->at("big").asDouble(), 1e300);
    EXPECT_EQ(dict->at("neg").asDouble(), -2.5e-10);
    EXPECT_EQ(dict->at("min").asInt(), INT64_MIN);
    EXPECT_EQ(dict->at("max").asInt(), INT64_MAX);
    EXPECT_EQ(dict->at("s").asString(), "tab\there <&>");
}

}  // namespace

namespace deep {

// {"a": [[[…]]]} nested `depth` arrays deep, as XML.
std::string xmlNested(int depth) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>a</key>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</dict></plist>\n";
}

// The same in the binary format. With `shared`, each array holds the next one twice (a graph that
// expands to 2^depth values).
plat::Bytes binaryNested(int depth, bool shared = false) {
    // The position in this list is the object number that references use: 0 is the dictionary, 1
    // its key, and 2 onwards the arrays.
    std::vector<std::string> objects;
    auto ref = [](uint32_t index) {
        // References are three bytes, high byte first: 40000 is 0x9C40 and becomes 00 9C 40. The
        // width must agree with the \x03 written in the trailer.
        return std::string{static_cast<char>(index >> 16), static_cast<char>(index >> 8), static_cast<char>(index)};
    };
    objects.push_back("\xd1" + ref(1) + ref(2));  // {"a": object 2}
    // Marker 0x51 is an ASCII string of one character. The literal is split because "\x51a" would
    // be read as one longer hex escape.
    objects.push_back(
        "\x51"
        "a");
    for (int i = 0; i < depth; ++i) {
        // Array i is object 2 + i, so the one inside it is object 3 + i.
        const auto next = static_cast<uint32_t>(3 + i);
        // The innermost array is empty (0xa0), so no reference points past the last object. This
        // needs a depth of at least 1, since the dictionary refers to object 2.
        if (i == depth - 1) {
            objects.push_back("\xa0");
        } else {
            objects.push_back(shared ? "\xa2" + ref(next) + ref(next) : "\xa1" + ref(next));
        }
    }
    std::string out = "bplist00";
    std::vector<uint32_t> offsets;
    for (const auto& object : objects) {
        // Taken before the append, so it is where the object starts: 8 for the dictionary, right
        // after the header, then 15 for the key.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out += object;
    }
    // Must be read before the offsets are appended, as it marks where their table begins.
    const uint64_t table = out.size();
    auto bigEndian = [&out](uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
    };
    for (uint32_t offset : offsets) bigEndian(offset, 4);
    // Starts the 32-byte trailer: six zero bytes, then the sizes of an offset (4) and a reference
    // (3). The object count, the root object's number and the table position follow, eight bytes
    // each.
    out += std::string(6, '\0') + "\x04\x03";
    bigEndian(objects.size(), 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return plat::bytesOf(out);
}

// Follows first elements in a loop, so deep values cost no stack here. For [[[]]] it steps down
// twice and adds one for the empty array, giving 3; a value that is no array gives 0.
int depthOf(const plat::Any& value) {
    int depth = 0;
    const plat::Any* node = &value;
    while (node->asArray() && !node->asArray()->empty()) {
        node = &node->asArray()->front();
        ++depth;
    }
    return depth + (node->asArray() ? 1 : 0);
}

}  // namespace deep

// Nesting is checked on the bytes before anything is decoded: deep files (which overflowed the
// stack at 40,000 levels) and self-multiplying binary graphs are refused as unreadable.
TEST(PropertyList, DeepOrExplodingFilesAreRefusedWithoutCrashing) {
    struct Case {
        const char* what;
        plat::Bytes bytes;
        int depth;  // of the "a" array when read; 0: refused
    };
    using plat::bytesOf;
    // The dictionary around "a" is a container too, so kPlistMaxDepth - 1 arrays make
    // kPlistMaxDepth levels. In the unclosed case "<array>" is 7 characters and the text before it
    // 78, so the cut keeps all 40,000 opening tags and falls 22 characters into the closing ones.
    const Case cases[] = {
        {"XML 100 deep", bytesOf(deep::xmlNested(100)), 100},
        {"XML at the limit", bytesOf(deep::xmlNested(plat::kPlistMaxDepth - 1)), plat::kPlistMaxDepth - 1},
        {"XML past the limit", bytesOf(deep::xmlNested(plat::kPlistMaxDepth + 1)), 0},
        {"XML 40,000 deep", bytesOf(deep::xmlNested(40000)), 0},
        {"XML 40,000 unclosed", bytesOf(deep::xmlNested(40000).substr(0, 40000 * 7 + 100)), 0},
        {"binary 100 deep", deep::binaryNested(100), 100},
        {"binary past the limit", deep::binaryNested(plat::kPlistMaxDepth + 1), 0},
        {"binary 40,000 deep", deep::binaryNested(40000), 0},
        {"binary graph of 2^60 values", deep::binaryNested(60, true), 0},
        {"larger than accepted",
         bytesOf("<plist><dict><key>a</key><string>" + std::string(plat::kPlistMaxBytes, 'x') +
                 "</string></dict></plist>"),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dict = plat::readPlistDictionary(c.bytes);
        if (c.depth == 0) {
            EXPECT_FALSE(dict);
            continue;
        }
        ASSERT_TRUE(dict);
        EXPECT_EQ(deep::depthOf(dict->at("a")), c.depth);
    }
}
