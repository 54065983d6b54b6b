// The C interface: argument checks, the bridged error form, and a payment's error reaching the C
// callback with the host's user pointer.

#include <vemo/vemo.h>

#include <string>
#include <vector>

#include "tests/flow/FlowFixture.h"

namespace vemo::test {
namespace {

class CApiTest : public FlowFixture {};

struct Received {
    std::vector<std::string> codes;
    std::vector<bool> withResponse;
    int successes = 0;
};

void onSuccess(const vemo_response*, void* user) { ++static_cast<Received*>(user)->successes; }
void onError(const vemo_error* error, const vemo_response* response, void* user) {
    auto* received = static_cast<Received*>(user);
    received->codes.push_back(vemo_error_code(error));
    received->withResponse.push_back(response != nullptr);
}

TEST_F(CApiTest, BadArgumentsGiveErrorsNotCrashes) {
    const char invalidUtf8[] = {'1', '2', char(0xC3), char(0x28), 0};
    struct Case {
        const char* name;
        std::function<bool(vemo_error**)> call;
        const char* argument;
    } cases[] = {
        {"null key", [](vemo_error** e) { return vemo_initialize(nullptr, nullptr, e); }, "public_key"},
        {"bad UTF-8 key", [&](vemo_error** e) { return vemo_initialize(invalidUtf8, nullptr, e); }, "public_key"},
        {"null answer", [](vemo_error** e) { return vemo_process(nullptr, onSuccess, onError, nullptr, e); },
         "create_payment_answer"},
        {"bad UTF-8 answer", [&](vemo_error** e) { return vemo_process(invalidUtf8, onSuccess, onError, nullptr, e); },
         "create_payment_answer"},
        {"no success callback", [](vemo_error** e) { return vemo_process("{}", nullptr, onError, nullptr, e); },
         "on_success"},
        {"no error callback", [](vemo_error** e) { return vemo_process("{}", onSuccess, nullptr, nullptr, e); },
         "on_error"},
    };
    for (const auto& c : cases) {
        vemo_error* error = nullptr;
        EXPECT_FALSE(c.call(&error)) << c.name;
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_STREQ(vemo_error_code(error), "MOB_999") << c.name;
        EXPECT_STREQ(vemo_error_detail_code(error), "INVALID_ARGUMENT") << c.name;
        EXPECT_STREQ(vemo_error_detail_message(error), c.argument) << c.name;
        vemo_error_free(error);
        EXPECT_FALSE(c.call(nullptr)) << c.name;  // a null out-parameter drops the error
    }
    EXPECT_FALSE(vemo_options_set_string(nullptr, "k", "v"));
    EXPECT_STREQ(vemo_error_code(nullptr), "");
    size_t length = 7;
    EXPECT_EQ(vemo_response_data(nullptr, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST_F(CApiTest, ErrorsTakeTheBridgedFormAndPaymentsCallBackWithTheUserPointer) {
    vemo_error* error = nullptr;
    EXPECT_FALSE(vemo_initialize("bad", nullptr, &error));
    EXPECT_STREQ(vemo_error_code(error), "MOB_001");
    EXPECT_STREQ(vemo_error_domain(error), "VemoPaymentSDK.VemoMobError");
    EXPECT_EQ(vemo_error_bridged_code(error), 1);
    EXPECT_TRUE(vemo_error_is_technical(error));
    vemo_error_free(error);

    EXPECT_FALSE(vemo_process("{}", onSuccess, onError, nullptr, &error));
    EXPECT_STREQ(vemo_error_code(error), "MOB_002");
    vemo_error_free(error);

    vemo_options* options = vemo_options_new();
    EXPECT_TRUE(vemo_options_set_bool(options, "cardScanningEnabled", true));
    EXPECT_TRUE(vemo_options_set_string(options, "apiServerName", "nowhere"));
    EXPECT_FALSE(vemo_initialize(kFlowPublicKey.c_str(), options, &error));
    EXPECT_STREQ(vemo_error_code(error), "MOB_011");
    vemo_error_free(error);
    vemo_options_free(options);

    Received received;
    EXPECT_TRUE(vemo_process(R"({"answer":{}})", onSuccess, onError, &received, nullptr));
    drain();
    EXPECT_EQ(received.codes, std::vector<std::string>{"MOB_003"});
    EXPECT_EQ(received.withResponse, std::vector<bool>{false});
    EXPECT_EQ(received.successes, 0);
    EXPECT_EQ(vemo_form_token_version(), 3);
    EXPECT_STRNE(vemo_sdk_version(), "");
}

}  // namespace
}  // namespace vemo::test
