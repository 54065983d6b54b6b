/*
 * Checks the conversion of dynamic values into response bytes and back into text. Values go
 * through makeVemoResponse, and the tests then compare the raw bytes, the string form and the
 * result of parsing them again. A value that cannot be written gives an empty response and no
 * error, so callers have to tell that apart from an empty object.
 */
#include <vemo/VemoResponse.h>

#include "platform/foundation/Any.h"
#include "platform/foundation/Json.h"
#include "sdk/CallBack/VemoResponseMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using vemo::VemoResponse;

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(VemoResponse, ValuesTheWriterRefusesGiveEmptyData) {
    // The first three are refused because the top level is not a map, even though a string or 42
    // is a valid value inside one. The last two are maps holding something JSON cannot express.
    const plat::Any refused[] = {
        plat::Any("plain string"),
        plat::Any(42),
        plat::Any(),
        plat::Any(plat::Dict{{"amount", std::numeric_limits<double>::infinity()}}),
        plat::Any(plat::Dict{{"bad", std::string("\xff\xfe")}}),  // not UTF-8
    };
    for (const auto& value : refused) {
        VemoResponse response = vemo::makeVemoResponse(value);
        EXPECT_TRUE(response.getResponseData().empty()) << value.description();
        EXPECT_EQ(response.getResponseDataString(), "");
    }
}

TEST(VemoResponse, EmptyMapIsAnEmptyObject) {
    VemoResponse response = vemo::makeVemoResponse(plat::Any(plat::Dict{}));
    auto parsed = plat::parseJson(response.getResponseData());
    // Unlike a refused value, an empty map yields bytes that parse. Both assertions must hold
    // before the pointer is dereferenced below.
    ASSERT_TRUE(parsed);
    ASSERT_NE(parsed->asDict(), nullptr);
    EXPECT_TRUE(parsed->asDict()->empty());
}

TEST(VemoResponse, BytesAndStringFormKeepEveryEscape) {
    // The answer is itself JSON text, so placing it in the outer map escapes it a second time.
    const std::string answer = R"({"orderStatus":"PAID","shopId":"12345678","path":"a/b","note":"say \"hi\" \\ ok"})";
    plat::Dict signedAnswer = {
        {"qx-hash", std::string("9f2c")},
        {"qx-hash-algorithm", std::string("sha256_hmac")},
        {"qx-answer-type", std::string("V4/Payment")},
        {"qx-answer", answer},
    };
    VemoResponse response = vemo::makeVemoResponse(plat::Any(signedAnswer));
    const std::string bytes = text(response.getResponseData());
    // Quotes, slashes and backslashes stay escaped as JSON requires.
    EXPECT_NE(bytes.find("\\\"orderStatus\\\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("a\\/b"), std::string::npos) << bytes;
    // The literal stands for four backslashes before " ok": the answer holds two, and each is
    // written as two.
    EXPECT_NE(bytes.find("\\\\\\\\ ok"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find('\n'), std::string::npos) << "pretty-printed";

    // The string form is exactly the JSON text, so the signed answer comes back byte for byte.
    const std::string string = response.getResponseDataString();
    EXPECT_EQ(string, bytes);
    auto parsed = plat::parseJson(string);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(parsed->find("qx-answer"));
    EXPECT_EQ(parsed->find("qx-answer")->asString(), answer);
}

TEST(VemoResponse, ServerAnswerWithNestedValues) {
    plat::Dict answer = {{"status", std::string("ERROR")},
                         {"answer", plat::Dict{{"errorCode", std::string("PSP_108")}, {"count", 2}, {"ok", false}}},
                         {"list", plat::Array{1, 2.5, nullptr}}};
    VemoResponse response = vemo::makeVemoResponse(plat::Any(answer));
    auto parsed = plat::parseJson(response.getResponseDataString());
    ASSERT_TRUE(parsed);
    // The round trip must keep the kinds of the nested values as well: whole number, fraction,
    // boolean and null.
    EXPECT_EQ(*parsed, plat::Any(answer));
}

}  // namespace

TEST(VemoResponse, HostBuiltResponseKeepsItsBytes) {
    EXPECT_TRUE(VemoResponse().getResponseData().empty());
    // The escaped slash would show a parse and rewrite, which could turn \/ into a bare slash.
    const std::string json = R"({"a":"\/"})";
    VemoResponse response(std::vector<std::uint8_t>(json.begin(), json.end()));
    EXPECT_EQ(response.getResponseDataString(), json);
    // The byte 0xff never occurs in UTF-8, so the string form is empty although the response does
    // hold a byte.
    EXPECT_EQ(VemoResponse({0xff}).getResponseDataString(), "") << "not UTF-8";
}
