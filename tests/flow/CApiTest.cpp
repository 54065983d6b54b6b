// The C interface: argument checks, the bridged error form, a payment's error reaching the C
// callback with the host's user pointer, and a whole payment paid through it against the simulator.

#include <vemo/vemo.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "tests/flow/FlowFixture.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

class CApiTest : public FlowFixture {};

// Filled by the two callbacks below. Each error adds one entry to every vector, so the same index
// describes the same call. There is no lock here, unlike in Outcome.
struct Received {
    std::vector<std::string> codes;
    std::vector<std::string> details;
    std::vector<std::string> messages;
    std::vector<bool> withResponse;
    int successes = 0;
};

// Both callbacks cast `user` to a Received without a check, so a test that passes a null pointer
// counts on the call being refused before any callback runs.
void onSuccess(const vemo_response*, void* user) { ++static_cast<Received*>(user)->successes; }
void onError(const vemo_error* error, const vemo_response* response, void* user) {
    auto* received = static_cast<Received*>(user);
    // The strings are copied into the vectors, so nothing here points into the error once the
    // callback has returned.
    received->codes.push_back(vemo_error_code(error));
    received->details.push_back(vemo_error_detail_code(error));
    received->messages.push_back(vemo_error_message(error));
    received->withResponse.push_back(response != nullptr);
}

// Runs every bad call twice, once with a place for the error and once without. Each must return
// false and, where an error is given, carry the same two codes, with the name of the offending
// argument as its detail message. The lines after the loop pass null handles to the option, error
// and response functions.
TEST_F(CApiTest, BadArgumentsGiveErrorsNotCrashes) {
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte (those are 0x80 to
    // 0xBF), so the text breaks after "12". The final 0 ends it as a C string.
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
        // Reset for each case, so the null check below proves that this very call set it.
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
    // Starts at a value other than 0, so the check below shows that the call wrote the length even
    // though it returned no data.
    size_t length = 7;
    EXPECT_EQ(vemo_response_data(nullptr, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

// The order of the calls matters: MOB_002 is expected while no key has been accepted yet, and the
// payment at the end is expected to be accepted even though the initialization just before it
// reported MOB_011.
TEST_F(CApiTest, ErrorsTakeTheBridgedFormAndPaymentsCallBackWithTheUserPointer) {
    vemo_error* error = nullptr;
    EXPECT_FALSE(vemo_initialize("bad", nullptr, &error));
    EXPECT_STREQ(vemo_error_code(error), "MOB_001");
    EXPECT_STREQ(vemo_error_domain(error), "VemoPaymentSDK.VemoMobError");
    EXPECT_EQ(vemo_error_bridged_code(error), 1);
    EXPECT_TRUE(vemo_error_is_technical(error));
    vemo_error_free(error);

    // The pointer still holds the freed error of the call before; a failing call overwrites it,
    // which is why each failure is followed by its own free.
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
    // The answer is valid JSON without a form token. The call itself therefore returns true, and
    // MOB_003 comes only through the callback, with a null response, once drain() has run the
    // loop.
    EXPECT_TRUE(vemo_process(R"({"answer":{}})", onSuccess, onError, &received, nullptr));
    drain();
    EXPECT_EQ(received.codes, std::vector<std::string>{"MOB_003"});
    EXPECT_EQ(received.withResponse, std::vector<bool>{false});
    EXPECT_EQ(received.successes, 0);
    EXPECT_EQ(vemo_form_token_version(), 3);
    EXPECT_STRNE(vemo_sdk_version(), "");
}

TEST_F(CApiTest, WithoutAMainLoopAPaymentEndsInOneErrorAndTheNextCallWorks) {
    ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
    Received received;
    // Detached for this one call only. The loop is attached again before the first assertion,
    // because a failing ASSERT returns from the test and would leave the tests after it without a
    // loop.
    plat::MainLoop::detach();
    const bool accepted = vemo_process(R"({"answer":{}})", onSuccess, onError, &received, nullptr);
    plat::MainLoop::attachToCurrentThread();
    EXPECT_TRUE(accepted);
    ASSERT_EQ(received.codes, std::vector<std::string>{"MOB_999"});  // before vemo_process returned
    EXPECT_EQ(received.details, std::vector<std::string>{"NO_MAIN_LOOP"});
    EXPECT_EQ(received.messages, std::vector<std::string>{"Unexpected error"});
    // Gives a second, queued callback the chance to arrive; the count must still be one
    // afterwards.
    drain();
    EXPECT_EQ(received.codes.size(), 1u);

    // The next call is not refused: with a loop, its decoding error arrives as usual.
    EXPECT_TRUE(vemo_process(R"({"answer":{}})", onSuccess, onError, &received, nullptr));
    drain();
    EXPECT_EQ(received.codes, (std::vector<std::string>{"MOB_999", "MOB_003"}));
    EXPECT_EQ(received.successes, 0);
}

// What the C callbacks of a whole payment received (the success arrives on a networking thread).
struct Outcome {
    std::mutex mutex;
    // Counts successes and failures together, so a value of 1 proves that exactly one of the two
    // callbacks ran, and ran once.
    int calls = 0;
    std::string responseBytes;
    bool bytesMatchText = false;
    std::string errorCode;
    std::string errorDomain;
};

// Reads the response in both its forms, as bytes with a length and as a C string, and records
// whether they agree. The test checks the result later, on its own thread.
void onPaid(const vemo_response* response, void* user) {
    auto* outcome = static_cast<Outcome*>(user);
    size_t length = 0;
    const uint8_t* data = vemo_response_data(response, &length);
    const char* text = vemo_response_string(response);
    std::lock_guard lock(outcome->mutex);
    ++outcome->calls;
    outcome->responseBytes.assign(reinterpret_cast<const char*>(data), length);
    // The null check comes first because strlen needs a string. Equal lengths also rule out a zero
    // byte inside the data, which would cut the C string short.
    outcome->bytesMatchText = text && std::strlen(text) == length && outcome->responseBytes == text;
}
void onFailed(const vemo_error* error, const vemo_response*, void* user) {
    auto* outcome = static_cast<Outcome*>(user);
    std::lock_guard lock(outcome->mutex);
    ++outcome->calls;
    outcome->errorCode = vemo_error_code(error);
    outcome->errorDomain = vemo_error_domain(error);
}

class CApiPaymentTest : public PaymentFixture {};

// The payment goes in through the C functions, while the form is filled and tapped through the
// fixture's player. The signed answer is then checked from the bytes that onPaid copied.
TEST_F(CApiPaymentTest, AWholePaymentIsPaidThroughTheCInterface) {
    vemo_error* error = nullptr;
    ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, &error));
    Outcome outcome;
    const std::string answer = sim_->createPayment(readDnaFixture("minimal.json"));
    ASSERT_TRUE(vemo_process(answer.c_str(), onPaid, onFailed, &outcome, &error));
    EXPECT_EQ(error, nullptr);
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    EXPECT_EQ(presented(), player.form());  // from the key window's root screen
    fill("4970100000000014");
    ASSERT_TRUE(player.tapPay());
    // The lock is taken anew at each poll and released when the lambda returns, so a callback on
    // another thread can get in between two polls.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(outcome.mutex);
        return outcome.calls > 0;
    }));
    // Runs before the lock below is taken: a further callback delivered here would lock the same
    // mutex, which is not recursive, and hang. If one does come, the count of calls shows it.
    drain();
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.errorCode, "");
    EXPECT_TRUE(outcome.bytesMatchText);
    expectSignedAnswer(outcome.responseBytes, "PAID");
    // The fixture's own callbacks must have heard nothing, as this payment was given only the C
    // ones.
    EXPECT_EQ(callbacks.total(), 0u);
}

// The domain of an asynchronous error names where it came from, however the library passed it on.
TEST_F(CApiPaymentTest, ErrorsReachTheCCallbacksInTheDomainOfTheirOrigin) {
    ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
    // What is done once the form is up. With `none` no form is awaited, since the answer cannot be
    // decoded; the two pay steps differ only in the error the simulator is told to give.
    enum class Step { none, quit, payRefused, payExpired };
    struct Case {
        const char* name;
        Step step;
        const char* code;
        const char* domain;
    } cases[] = {
        {"decoding failure", Step::none, "MOB_003", "VemoPaymentSDK.VemoMobError"},
        {"cancellation", Step::quit, "MOB_009", "VemoPaymentSDK.VemoMobError"},
        {"refusal", Step::payRefused, "MOB_008", "VemoPaymentSDK.VemoMobError"},
        {"server error", Step::payExpired, "PSP_108", "VemoPaymentSDK.VemoError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so the count of one call holds for that case alone.
        Outcome outcome;
        const std::string answer =
            c.step == Step::none ? R"({"answer":{}})" : sim_->createPayment(readDnaFixture("minimal.json"));
        ASSERT_TRUE(vemo_process(answer.c_str(), onPaid, onFailed, &outcome, nullptr));
        if (c.step != Step::none) {
            ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
            if (c.step == Step::quit) {
                ASSERT_TRUE(player.quit());
            } else {
                // The simulator's script is set by form token, so the token is read back out of
                // the answer it has just created. The script must be in place before the tap on
                // pay sends the request.
                const std::string formToken = *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
                // The two server errors come out differently: PSP_099 reaches the callback as
                // MOB_008 in the VemoMobError domain, while PSP_108 keeps its code and arrives in
                // the VemoError domain.
                sim_->script(formToken, {c.step == Step::payRefused
                                             ? sim::SimOutcome::webServiceError("PSP_099", "too many tries")
                                             : sim::SimOutcome::webServiceError("PSP_108", "formToken expired")});
                fill("4970100000000014");
                ASSERT_TRUE(player.tapPay());
            }
        }
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(outcome.mutex);
            return outcome.calls > 0;
        }));
        // Waits for the form to close before the next case starts its payment, and does so before
        // taking the lock, so that a late callback is not blocked meanwhile.
        EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
        std::lock_guard lock(outcome.mutex);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.errorCode, c.code);
        EXPECT_EQ(outcome.errorDomain, c.domain);
    }
}

}  // namespace
}  // namespace vemo::test
