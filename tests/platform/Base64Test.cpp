#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
    EXPECT_EQ(base64Encode(std::string_view("")), "");
    EXPECT_EQ(base64Encode(std::string_view("f")), "Zg==");
    EXPECT_EQ(base64Encode(std::string_view("fo")), "Zm8=");
    EXPECT_EQ(base64Encode(std::string_view("foo")), "Zm9v");
    EXPECT_EQ(base64Encode(std::string_view("foobar")), "Zm9vYmFy");
    EXPECT_EQ(base64Encode(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
    const std::string longText(100, 'x');
    EXPECT_EQ(base64Encode(longText).find('\n'), std::string::npos);
    EXPECT_EQ(base64Decode(base64Encode(longText)), bytesOf(longText));
}

TEST(Base64, DecodesStandardText) {
    EXPECT_EQ(base64Decode("Zm9vYmFy"), bytesOf("foobar"));
    EXPECT_EQ(base64Decode("Zm8="), bytesOf("fo"));
    EXPECT_EQ(base64Decode("Zg=="), bytesOf("f"));
    EXPECT_EQ(base64Decode("+/+/"), (Bytes{0xFB, 0xFF, 0xBF}));
    EXPECT_EQ(base64Decode(""), Bytes{});  // empty bytes, not a failure
}

TEST(Base64, SkipsUnknownCharacters) {
    EXPECT_EQ(base64Decode("Zm9v\nYmFy\r\n"), bytesOf("foobar"));
    EXPECT_EQ(base64Decode(" Z m 9 v "), bytesOf("foo"));
    EXPECT_EQ(base64Decode("Zm-9_v*"), bytesOf("foo"));
    EXPECT_EQ(base64Decode("Zm\xC3\xA9"
                           "9v"),
              bytesOf("foo"));
    EXPECT_EQ(base64Decode("Zg=\n="), bytesOf("f"));  // pads separated by skipped characters
    EXPECT_EQ(base64Decode("!!!"), Bytes{});
    // Without skipping, the same characters fail.
    EXPECT_EQ(base64Decode("Zm9v\n", IgnoreUnknown::No), std::nullopt);
    EXPECT_EQ(base64Decode("Zm9v", IgnoreUnknown::No), bytesOf("foo"));
}

// Long texts are checked eight characters at a step: an unknown character or a pad is found
// wherever it stands.
TEST(Base64, FindsUnknownCharactersAndPadsAnywhereInLongText) {
    const std::string text(40, 'x');
    const std::string plain = base64Encode(text);  // 56 characters, no pad
    ASSERT_EQ(plain.size(), 56u);
    for (size_t at = 0; at <= plain.size(); ++at) {
        std::string withNewline = plain;
        withNewline.insert(at, "\n");
        EXPECT_EQ(base64Decode(withNewline), bytesOf(text)) << at;
        EXPECT_EQ(base64Decode(withNewline, IgnoreUnknown::No), std::nullopt) << at;
        std::string withPads = plain;
        withPads.insert(at, "====");
        EXPECT_EQ(base64Decode(withPads), std::nullopt) << at;  // pads inside, or a broken length
    }
    EXPECT_EQ(base64Decode(base64Encode(std::string(38, 'y'))), bytesOf(std::string(38, 'y')));  // one pad
}

TEST(Base64, RefusesBadPadding) {
    EXPECT_EQ(base64Decode("Zm9"), std::nullopt);  // not a multiple of 4
    EXPECT_EQ(base64Decode("Zg"), std::nullopt);  // missing pads
    EXPECT_EQ(base64Decode("Zg=="), bytesOf("f"));
    EXPECT_EQ(base64Decode("Zg==Zg=="), std::nullopt);  // padding in the middle
    EXPECT_EQ(base64Decode("Z=g="), std::nullopt);
    EXPECT_EQ(base64Decode("Zm8=Zm9v"), std::nullopt);
    EXPECT_EQ(base64Decode("Z==="), std::nullopt);  // three pads
    EXPECT_EQ(base64Decode("===="), std::nullopt);
    EXPECT_EQ(base64Decode("Zm9v="), std::nullopt);  // a stray pad breaks the length
    EXPECT_EQ(base64Decode("Zm9v===="), std::nullopt);
}

}  // namespace
