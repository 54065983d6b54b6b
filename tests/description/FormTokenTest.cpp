// The createPayment answer and the formToken: answer shapes, length, checksum, base64 payload,
// platform identifier, and errors passed through from the parser.

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Strings.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "tests/description/DescriptionTestEnv.h"
#include "tests/description/DnaFixtures.h"
#include "tests/description/EventRecorder.h"
#include "tests/support/FormTokenBuilder.h"

#include <vemo/VemoMobError.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vemo {
namespace {

using vemo::testing::FormTokenBuilder;

// The outcome of one failed call, copied into plain strings by thrownBy so that tests can compare
// the fields after the exception object is gone.
struct Thrown {
    std::string code;
    std::string message;
    std::string detail;
    std::string detailMessage;
    bool technical = false;
    // True when the caught object is a VemoMobError, false when it is some other kind of
    // VemoError. The server error in AnswerShapeTable expects false.
    bool isMobError = false;
};

// Runs f and turns a VemoError into a value. The result is nullopt when f returns normally, so a
// test can check both outcomes without EXPECT_THROW. An exception of another type is not caught
// here and fails the running test.
template <class F> std::optional<Thrown> thrownBy(F&& f) {
    try {
        f();
    } catch (const VemoError& error) {
        // The pointer form of dynamic_cast yields null for another type instead of throwing, which
        // gives the isMobError flag.
        return Thrown{error.errorCode(),        error.errorMessage(),
                      error.detailErrorCode(),  error.detailErrorMessage(),
                      error.isTechnicalError(), dynamic_cast<const VemoMobError*>(&error) != nullptr};
    }
    return std::nullopt;
}

class FormTokenTest : public ::testing::Test {
protected:
    // Declared before the recorder because events is constructed from env. Members are destroyed
    // in reverse order, so the recorder goes first and env outlives it.
    testing::DescriptionTestEnv env;
    testing::EventRecorder events{env};
    DNAGenerator generator;
    const std::string minimal = testing::readDnaFixture("minimal.json");
};

TEST_F(FormTokenTest, Crc8) {
    EXPECT_EQ(DNAGenerator::crc8("123456789"), "D8");
    EXPECT_EQ(DNAGenerator::crc8("abc"), "14");
    // Empty text has an empty checksum, while a single zero byte counts as data and gives two hex
    // digits: by the bit-by-bit definition the register goes from FF to 15, whose complement is
    // EA.
    EXPECT_EQ(DNAGenerator::crc8(""), "");
    EXPECT_EQ(DNAGenerator::crc8(std::string(1, '\0')).size(), 2u);
}

TEST_F(FormTokenTest, BuilderTokenDecodes) {
    const std::string token = FormTokenBuilder::build(minimal, "A1");
    auto dna = generator.generate(token);
    ASSERT_TRUE(dna);
    EXPECT_EQ(dna->amount(), 1000u);
    EXPECT_EQ(generator.extractPlatformId(token), "A1");
    // The embedded JSON comes back byte for byte, not parsed and written again.
    EXPECT_EQ(generator.extractDNA(token), minimal);
    EXPECT_EQ(generator.getDNAVersionSupported(), 3);
    // A platform identifier of one character is refused by the builder itself, before a token
    // exists.
    EXPECT_THROW(FormTokenBuilder::build(minimal, "A"), std::invalid_argument);
}

// The cases follow the layout of a token: 27 leading characters, the base64 payload, two checksum
// digits, then two last characters that the checksum neither covers nor checks. That is why edits
// at n - 1 and n - 2 still decode, while an edit at n - 5 or earlier does not.
TEST_F(FormTokenTest, FormTokenTable) {
    const std::string valid = FormTokenBuilder::build(minimal);
    const size_t n = valid.size();
    auto editedAt = [&](size_t index) {
        std::string token = valid;
        // Picks 'B' where the character already is 'A', so the edited token differs from the valid
        // one at each index.
        token[index] = token[index] == 'A' ? 'B' : 'A';
        return token;
    };
    std::string lowerChecksum = valid;
    for (size_t i = n - 4; i < n - 2; ++i) lowerChecksum[i] = static_cast<char>(std::tolower(lowerChecksum[i]));
    // A checksum made only of decimal digits would be unchanged by tolower, and the lower-case row
    // would then just repeat the valid one.
    ASSERT_NE(lowerChecksum, valid) << "pick a DNA whose checksum holds a letter";

    // 27 + 1 + 4 = 32 characters, the shortest length that passes the length check. One base64
    // character carries six bits, less than a byte, so the failure moves on to the payload.
    const std::string oneCharacterPayload = FormTokenBuilder::withChecksum(std::string(27, 'Q') + "A");
    ASSERT_EQ(oneCharacterPayload.size(), 32u);

    struct Case {
        const char* name;
        std::string token;
        std::string detail;  // "" when the token decodes
    };
    // The detail codes separate the stages: 002 for the length, 001 for the checksum, 003 for a
    // payload that is not base64 or not UTF-8, 004 for text that is not JSON. The broken payloads
    // go through withChecksum because a wrong checksum would be reported as 001 and hide the later
    // stage.
    const std::vector<Case> cases = {
        {"valid", valid, ""},
        {"empty", "", "MOB_DETAIL_002"},
        {"31 characters", valid.substr(0, 31), "MOB_DETAIL_002"},
        {"32 characters, one-character payload", oneCharacterPayload, "MOB_DETAIL_003"},
        {"lower-case checksum", lowerChecksum, ""},
        {"edited first character", editedAt(0), "MOB_DETAIL_001"},
        {"edited character before the checksum", editedAt(n - 5), "MOB_DETAIL_001"},
        {"edited payload", editedAt(40), "MOB_DETAIL_001"},
        {"edited checksum", editedAt(n - 3), "MOB_DETAIL_001"},
        {"edited last character", editedAt(n - 1), ""},
        {"edited second last character", editedAt(n - 2), ""},
        {"payload not base64 padded in the middle", FormTokenBuilder::withChecksum(std::string(27, 'Q') + "QQ==QQ=="),
         "MOB_DETAIL_003"},
        {"payload not UTF-8", FormTokenBuilder::withChecksum(std::string(27, 'Q') + plat::base64Encode("\xff\xfe{}")),
         "MOB_DETAIL_003"},
        {"payload not JSON", FormTokenBuilder::withChecksum(std::string(27, 'Q') + plat::base64Encode("nope")),
         "MOB_DETAIL_004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto thrown = thrownBy([&] { generator.generate(c.token); });
        if (c.detail.empty()) {
            EXPECT_FALSE(thrown) << (thrown ? thrown->detail : "");
        } else {
            // ASSERT leaves the test function at once, so the lines below never read an empty
            // optional. The remaining rows are then not run.
            ASSERT_TRUE(thrown);
            EXPECT_EQ(thrown->code, "MOB_003");
            EXPECT_EQ(thrown->message, "Invalid formToken");
            EXPECT_EQ(thrown->detail, c.detail);
            EXPECT_TRUE(thrown->technical);
        }
    }
    EXPECT_EQ(thrownBy([&] { generator.generate(editedAt(0)); })->detailMessage, "Checksum is invalid");
}

// The JSON texts are 7, 8, 9 and 10 bytes long, which makes 10, 11, 12 and 14 base64 characters
// once the "=" signs are stripped: remainders 2, 3, 0 and 2 by four. The decoder has to restore
// the padding before each one gives back its text.
TEST_F(FormTokenTest, PaddingOfThePayload) {
    // Payloads whose length leaves a remainder of 1, 2 or 3 get 3, 2 or 1 "=" appended.
    for (const std::string& json : {std::string("{\"a\":1}"), std::string("{\"ab\":1}"), std::string("{\"abc\":1}"),
                                    std::string("{\"abcd\":1}")}) {
        SCOPED_TRACE(json);
        std::string base64 = plat::base64Encode(json);
        while (!base64.empty() && base64.back() == '=') base64.pop_back();
        const std::string token = FormTokenBuilder::withChecksum(std::string(27, 'Q') + base64);
        EXPECT_EQ(generator.extractDNABase64(token), json);
    }
    // Characters outside the alphabet are skipped.
    const std::string spaced = FormTokenBuilder::withChecksum(std::string(27, 'Q') + "e3 0=\t\t\t");
    EXPECT_EQ(generator.extractDNABase64(spaced), "{}");
}

TEST_F(FormTokenTest, ErrorsOfTheParserPassThrough) {
    // Works on the fixture's exact spelling, with one space after the colon. If that text changed,
    // nothing would be replaced, the token would decode and the ASSERT below would fail. The token
    // is built from the edited JSON, so its checksum is right and only the version is refused.
    const std::string v2 = plat::replaceAll(minimal, "\"version\": 3", "\"version\": 2");
    auto thrown = thrownBy([&] { generator.generate(FormTokenBuilder::build(v2)); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->code, "MOB_004");
    EXPECT_EQ(thrown->message, "Invalid formToken version");
    EXPECT_EQ(thrown->detail, "MOB_DETAIL_006");
    EXPECT_EQ(thrown->detailMessage, "Please use the version get with getFormToken version in createPayment WS");
}

// A card number in the answer written as a JSON number with a fraction reaches the event masked,
// and the answer stays JSON: the library writes the number in exponent form, trailing zeros left
// out, and masking makes it a string.
TEST_F(FormTokenTest, CardNumberInTheAnswerIsMaskedAndStaysJson) {
    const std::string M = "<MASKED_SENSITIVE_DATA>";
    const std::string prefix = R"({"answer":{"formToken":")" + plat::credentialFingerprint("tok") + R"(","pan":)";
    // Both numbers are below 2^53, so a double holds them exactly. The first is written
    // 4.539148823436463e+15 and keeps 4539 and 6463 around the mask. The second ends in 6430,
    // loses its zero in exponent form, and so shows only 643.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"4539148823436463.0", "\"4539" + M + "6463e+15\""},
        {"4539148823436430.0", "\"4539" + M + "643e+15\""},
    };
    for (const auto& [pan, reported] : cases) {
        // The recorder keeps events across rows, and the size check below expects just the one
        // from this call.
        events.clear();
        EXPECT_EQ(generator.extractFormToken(R"({"answer": {"formToken": "tok", "pan": )" + pan + "}}"), "tok");
        const auto recorded = events.events();
        ASSERT_EQ(recorded.size(), 1u);
        const std::string& extra = recorded[0].extras.at("CreatePaymentResponse");
        EXPECT_EQ(extra, prefix + reported + "}}") << pan;
        EXPECT_TRUE(plat::parseJson(extra)) << extra;
    }
}

// Takes the first two characters and needs at least three in the text, so "ab" gives nothing. In
// the last line the accented e fills three bytes, and the two characters returned take four.
TEST_F(FormTokenTest, PlatformIdentifier) {
    EXPECT_EQ(generator.extractPlatformId(""), std::nullopt);
    EXPECT_EQ(generator.extractPlatformId("ab"), std::nullopt);
    EXPECT_EQ(generator.extractPlatformId("abc"), "ab");
    EXPECT_EQ(generator.extractPlatformId("e\u0301xy"), "e\u0301x");  // characters, not bytes
}

TEST_F(FormTokenTest, AnswerShapeTable) {
    struct Case {
        const char* name;
        std::string answer;
        std::optional<std::string> formToken;  // the result when nothing is thrown
        // The code and detail are compared only in rows whose formToken is nullopt; the other rows
        // leave them empty.
        std::string code;
        std::string detail;
        std::string reported;  // the event's "CreatePaymentResponse" extra; empty: no event
    };
    // What the event carries of the answer: its formToken members as fingerprints.
    const auto fp = [](std::string_view text) { return plat::credentialFingerprint(text); };
    // Text that is not JSON is handed back as the token itself, with no event. For JSON, the token
    // must be a string inside an "answer" object, and it wins over an errorCode beside it. A lone
    // JSON value is fingerprinted whole, quotes included. Reported objects are compact with their
    // keys sorted, whatever the input order. Invalid UTF-8 and text one byte over kMaxInputBytes
    // are refused without an event.
    const std::vector<Case> cases = {
        {"not JSON: the bare formToken", "01ABCDEF", "01ABCDEF", "", "", ""},
        {"empty text", "", "", "", "", ""},
        {"lone string", "\"abc\"", std::nullopt, "MOB_003", "MOB_DETAIL_002", fp("\"abc\"")},
        {"lone number", "42", std::nullopt, "MOB_003", "MOB_DETAIL_002", fp("42")},
        {"formToken outside answer", R"({"formToken": "x"})", std::nullopt, "MOB_003", "MOB_DETAIL_002",
         R"({"formToken":")" + fp("x") + "\"}"},
        {"answer as text", R"({"answer": "{\"formToken\": \"x\"}"})", std::nullopt, "MOB_003", "MOB_DETAIL_002",
         R"({"answer":"{\"formToken\": \"x\"}"})"},
        {"formToken and errorCode", R"({"answer": {"formToken": "tok", "errorCode": "PSP_001"}})", "tok", "", "",
         R"({"answer":{"errorCode":"PSP_001","formToken":")" + fp("tok") + "\"}}"},
        {"numeric formToken", R"({"answer": {"formToken": 5}})", std::nullopt, "MOB_003", "MOB_DETAIL_002",
         R"({"answer":{"formToken":5}})"},
        {"server error", R"({"answer": {"errorCode": "INT_905", "errorMessage": "m", "detailedErrorCode": "d",
                                       "detailedErrorMessage": "dm"}})",
         std::nullopt, "INT_905", "d",
         R"({"answer":{"detailedErrorCode":"d","detailedErrorMessage":"dm","errorCode":"INT_905","errorMessage":"m"}})"},
        {"server error code only", R"({"answer": {"errorCode": "PSP_001", "errorMessage": 3}})", std::nullopt,
         "PSP_001", "", R"({"answer":{"errorCode":"PSP_001","errorMessage":3}})"},
        {"invalid UTF-8", "\xff", std::nullopt, "MOB_003", "MOB_DETAIL_002", ""},
        {"empty formToken", R"({"answer": {"formToken": ""}})", "", "", "",
         R"({"answer":{"formToken":")" + fp("") + "\"}}"},
        {"longer than accepted", std::string(DNAGenerator::kMaxInputBytes + 1, ' '), std::nullopt, "MOB_003",
         "MOB_DETAIL_002", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        std::string result;
        auto thrown = thrownBy([&] { result = generator.extractFormToken(c.answer); });
        if (c.formToken) {
            EXPECT_FALSE(thrown);
            EXPECT_EQ(result, *c.formToken);
        } else {
            ASSERT_TRUE(thrown);
            EXPECT_EQ(thrown->code, c.code);
            EXPECT_EQ(thrown->detail, c.detail);
            EXPECT_TRUE(thrown->technical);
        }
        // Checked after both outcomes, because the event is sent whether the call returns a token
        // or throws.
        const auto recorded = events.events();
        if (!c.reported.empty()) {
            ASSERT_EQ(recorded.size(), 1u);
            EXPECT_EQ(recorded[0].logger, "VemoPaymentSDK.DNAGenerator");
            EXPECT_EQ(recorded[0].message, "CreatePaymentResponse send in sdk process method");
            EXPECT_EQ(recorded[0].level, 3);
            EXPECT_EQ(recorded[0].extras.at("CreatePaymentResponse"), c.reported);
        } else {
            EXPECT_TRUE(recorded.empty());
        }
    }
    // The table has no columns for the two messages, so the server error is repeated here to check
    // that they are carried over unchanged.
    auto serverError = thrownBy([&] {
        generator.extractFormToken(R"({"answer": {"errorCode": "INT_905", "errorMessage": "m", "detailedErrorCode": "d",
                                                  "detailedErrorMessage": "dm"}})");
    });
    EXPECT_EQ(serverError->message, "m");
    EXPECT_EQ(serverError->detailMessage, "dm");
    EXPECT_FALSE(serverError->isMobError);

    // The builder's answer leads back to the formToken, and an empty one is refused later.
    const std::string token = FormTokenBuilder::build(minimal);
    EXPECT_EQ(generator.extractFormToken(FormTokenBuilder::createPaymentAnswer(token)), token);
    EXPECT_EQ(thrownBy([&] { generator.generate(""); })->detail, "MOB_DETAIL_002");
}

}  // namespace
}  // namespace vemo
