/*
 * Checks how ErrorTracker sets up error reporting and what it sends and logs. A test first
 * installs a bundle through useBundle, then calls initErrorTracker, which creates a client from
 * the key in the bundle, and then send or addExtra. The recording factory and the capturing
 * console of the fixture show the outcome. Messages reach the console even without a client, as
 * long as logging is on, and card numbers are masked on both paths.
 */
#include "sdk/Util/ErrorTracker.h"

#include "platform/foundation/Base64.h"
#include "sdk/Util/SDKLogger.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <vemo/VemoMobError.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using vemo::ErrorTracker;
using vemo::test::InfoEntries;
using vemo::test::TempBundle;

// Stands in place of the middle digits, between the first four and the last four digits of a card
// number.
const std::string M = "<MASKED_SENSITIVE_DATA>";
// The address in plain form. Tests put its base64 text in the bundle, and the factory is expected
// to receive it decoded.
const std::string kDsn = "https://0123456789abcdef@errors.vemo.test/7";

class ErrorTrackerTest : public vemo::test::CoreFixture {
protected:
    // A bundle with logging on, version 3.2.1 and the given error-reporting key (none when absent).
    void useBundle(std::optional<std::string> key, std::string activeLog = "true") {
        // Logging is on by default so that tests can read console lines; pass "false" to test
        // silence.
        InfoEntries info = {{"ActiveLog", activeLog}, {"CFBundleShortVersionString", std::string("3.2.1")}};
        if (key) info.emplace_back("ErrorReportingKey", *key);
        bundle = std::make_unique<TempBundle>(info);
        bundle->install();
    }

    // Held by the fixture so that the bundle outlives useBundle and stays until the test ends or
    // another call replaces it.
    std::unique_ptr<TempBundle> bundle;
};

TEST_F(ErrorTrackerTest, SendBeforeSetUpOnlyLogs) {
    useBundle(plat::base64Encode(kDsn));
    ErrorTracker::send("Logger", "card 4970100000000003 refused");
    EXPECT_EQ(console->take(), "card 4970" + M + "0003 refused\n");
    // Sending does not create a client as a side effect; that is left to initErrorTracker.
    EXPECT_TRUE(reporting->createCalls().empty());
}

TEST_F(ErrorTrackerTest, SetUpOnceWithTheFirstKey) {
    useBundle(plat::base64Encode(kDsn));
    // Extras given before set-up are dropped, not queued: "early" is missing from the extras
    // compared below.
    ErrorTracker::addExtra("early", "ignored before the client exists");
    ErrorTracker::initErrorTracker("12345678:testpublickey_first");
    // A repeated set-up with a working client does nothing, so the first public key stays attached
    // to the events.
    ErrorTracker::initErrorTracker("12345678:testpublickey_second");

    ASSERT_EQ(reporting->createCalls().size(), 1u);
    const auto options = reporting->createCalls().front();
    EXPECT_EQ(options.at("dsn"), kDsn);
    EXPECT_EQ(options.at("release"), "3.2.1");
    auto client = reporting->lastClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->crashHandlerStarts(), 1);
    EXPECT_EQ(client->extras(), (plat::ReportingExtras{{"publicKey", "12345678:testpublickey_first"}}));

    ErrorTracker::addExtra("formToken", "01AbC");
    // An empty value, no value or an empty name is ignored. In particular, these calls do not
    // clear the "01AbC" stored just before.
    ErrorTracker::addExtra("formToken", "");
    ErrorTracker::addExtra("formToken", std::nullopt);
    ErrorTracker::addExtra("", "no name");
    ErrorTracker::addExtra("serverUrl", "https://api.vemo.example/4970100000000003");
    // Client-wide extras are masked too.
    EXPECT_EQ(client->extras(), (plat::ReportingExtras{{"publicKey", "12345678:testpublickey_first"},
                                                       {"formToken", "01AbC"},
                                                       {"serverUrl", "https://api.vemo.example/4970" + M + "0003"}}));
    // take() also empties the console, so later checks see only newer lines. Here neither set-up
    // nor extras may have written anything.
    EXPECT_EQ(console->take(), "");
}

TEST_F(ErrorTrackerTest, EventShapeAndMasking) {
    useBundle(plat::base64Encode(kDsn));
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    // Card numbers are placed in the code, the message and the detailed message, to show that the
    // error's own fields are masked like the caller's text.
    vemo::VemoError error("4970100000000003", "pan 4970100000000003", "PSP_002", "field 5017670000006700 bad", true);
    // The caller's "errorCode" clashes with the entry made from the error, and the error's value
    // wins. The numbers with spaces and hyphens must come out in the same masked form as the plain
    // one.
    ErrorTracker::send("Logger 4970100000000003", "message 4970 1000 0000 0003", 3,
                       {{"4970100000000003", "value 4970-1000-0000-0003"}, {"errorCode", "replaced"}}, error);
    ErrorTracker::send("Plain", "no error");

    auto events = reporting->lastClient()->events();
    ASSERT_EQ(events.size(), 2u);
    const auto& event = events[0];
    EXPECT_EQ(event.level, 3);
    // Everything sent is masked: logger, keys and codes too.
    EXPECT_EQ(event.logger, "Logger 4970" + M + "0003");
    EXPECT_EQ(event.message, "message 4970" + M + "0003");
    EXPECT_EQ(event.extras, (std::map<std::string, std::string>{
                                {"4970" + M + "0003", "value 4970" + M + "0003"},
                                {"errorCode", "4970" + M + "0003"},
                                {"errorMessage", "pan 4970" + M + "0003"},
                                {"detailedErrorCode", "PSP_002"},
                                {"detailedErrorMessage", "field 5017" + M + "6700 bad"},
                            }));
    // Level 1 is the default when the caller gives none, and without an error no error entries are
    // added.
    EXPECT_EQ(events[1].level, 1);
    EXPECT_TRUE(events[1].extras.empty());

    // An error with empty fields still sets the four entries.
    ErrorTracker::send("L", "m", 2, {}, vemo::VemoMobError(vemo::ErrorType::kPaymentCancelled));
    auto last = reporting->lastClient()->events().back();
    EXPECT_EQ(last.extras.at("detailedErrorCode"), "");
    EXPECT_EQ(last.extras.at("detailedErrorMessage"), "");
    EXPECT_EQ(last.extras.at("errorCode"), "MOB_009");

    // The console gets the masked message and a line break; logger, level and extras are not
    // printed.
    EXPECT_EQ(console->take(), "message 4970" + M + "0003\nno error\nm\n");
}

// Extras that cost to make are made only for an event a client sends, and then masked like any.
TEST_F(ErrorTrackerTest, CostlyExtrasAreMadeOnlyForAClient) {
    useBundle(plat::base64Encode(kDsn));
    // Counts the calls of the callback, which is the evidence of whether the extras were built.
    int made = 0;
    auto makeExtras = [&made] {
        ++made;
        return ErrorTracker::Extras{{"answer", "pan 4970100000000003"}};
    };
    // There is no client yet, so the callback must not run, but the message is still logged.
    ErrorTracker::sendWithExtras("Logger", "before 4970100000000003", 3, makeExtras);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(console->take(), "before 4970" + M + "0003\n");

    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::sendWithExtras("Logger", "after", 3, makeExtras);
    EXPECT_EQ(made, 1);
    const auto events = reporting->lastClient()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, 3);
    EXPECT_EQ(events[0].extras, (std::map<std::string, std::string>{{"answer", "pan 4970" + M + "0003"}}));
    EXPECT_EQ(console->take(), "after\n");
}

TEST_F(ErrorTrackerTest, NoConsoleLineWhenLoggingIsOff) {
    useBundle(plat::base64Encode(kDsn), "false");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::send("L", "quiet");
    EXPECT_EQ(console->take(), "");
    // The log switch affects only the console; the event is sent all the same.
    EXPECT_EQ(reporting->lastClient()->events().size(), 1u);
}

TEST_F(ErrorTrackerTest, AbsentKeyLeavesReportingOffSilently) {
    useBundle(std::nullopt);
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::send("L", "dropped");
    EXPECT_TRUE(reporting->createCalls().empty());
    // Without a key in the bundle, set-up ends with no client and no message. The one console line
    // comes from send, not from the set-up.
    EXPECT_EQ(ErrorTracker::client(), nullptr);
    EXPECT_EQ(console->take(), "dropped\n");
}

TEST_F(ErrorTrackerTest, MalformedKeyDisablesSendingAndLogsOnce) {
    // The two keys fail at different steps: the first is not valid base64, while the second
    // decodes to bytes that are not valid UTF-8. Neither may reach the factory.
    for (const std::string& key : std::vector<std::string>{"YQ=Y", plat::base64Encode(std::string("\xff\xfe\xfd"))}) {
        useBundle(key);
        ErrorTracker::initErrorTracker("12345678:testpublickey_k");
        ErrorTracker::initErrorTracker("12345678:testpublickey_k");
        EXPECT_TRUE(reporting->createCalls().empty());
        const std::string logged = console->take();
        EXPECT_FALSE(logged.empty());
        // Two set-ups with the same bad key must give one line, not two. The count relies on
        // take() having emptied the console after the previous key.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
}

TEST_F(ErrorTrackerTest, FailedCreationIsLoggedOnceAndRetried) {
    useBundle(plat::base64Encode(kDsn));
    reporting->failCreate("the service address is not valid");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    // A failed creation leaves no client, so the second set-up tries again, yet the repeated
    // failure is not logged a second time.
    EXPECT_EQ(reporting->createCalls().size(), 2u);
    EXPECT_EQ(console->take(), "the service address is not valid\n");

    // nullopt ends the simulated failure, so the next set-up succeeds and uses its own key, not
    // one from the failed attempts.
    reporting->failCreate(std::nullopt);
    ErrorTracker::initErrorTracker("12345678:testpublickey_third");
    ASSERT_TRUE(reporting->lastClient());
    EXPECT_EQ(reporting->lastClient()->extras().at("publicKey"), "12345678:testpublickey_third");
}

TEST_F(ErrorTrackerTest, FailedCrashHandlerKeepsTheClientWithoutKey) {
    useBundle(plat::base64Encode(kDsn));
    reporting->failCrashHandlerStart("no signal handler");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    EXPECT_EQ(console->take(), "no signal handler\n");
    auto client = reporting->lastClient();
    ASSERT_TRUE(client);
    // The client was created before the crash handler failed. It is kept and can send, but the
    // public key is not attached to it.
    EXPECT_TRUE(client->extras().empty());
    ErrorTracker::send("L", "still sent");
    EXPECT_EQ(client->events().size(), 1u);
    // The client stays: a later set-up changes nothing.
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    // The count stays at one, so this failure, unlike a failed creation, is not retried.
    EXPECT_EQ(reporting->createCalls().size(), 1u);
}

TEST_F(ErrorTrackerTest, EventsAndExtrasFromSeveralThreads) {
    useBundle(plat::base64Encode(kDsn), "false");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t] {
            ErrorTracker::initErrorTracker("12345678:testpublickey_" + std::to_string(t));
            for (int i = 0; i < 50; ++i) {
                ErrorTracker::addExtra("thread" + std::to_string(t), std::to_string(i));
                ErrorTracker::send("L", "event 4970100000000003");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Four threads race to set up reporting, but just one client may be created. Which public key
    // wins depends on timing, so it is not checked.
    EXPECT_EQ(reporting->createCalls().size(), 1u);
    auto client = reporting->lastClient();
    // Four threads with 50 events each give the 200 expected below.
    ASSERT_TRUE(client);
    // Each thread's set-up returns once a client exists, so every event arrives, masked.
    EXPECT_EQ(client->events().size(), 200u);
    for (const auto& event : client->events()) EXPECT_EQ(event.message, "event 4970" + M + "0003");
    // Each thread writes its own name in order, so its last value, 49, must remain whatever the
    // other threads do.
    EXPECT_EQ(client->extras().at("thread0"), "49");
    EXPECT_EQ(client->extras().at("thread3"), "49");
}

TEST_F(ErrorTrackerTest, LoggerWritesItemsWhenOn) {
    useBundle(std::nullopt);
    vemo::SDKLogger::log("one line");
    // The second argument goes between the items and the third ends the line in place of the line
    // break, hence "a-b-c!" with nothing after it.
    vemo::SDKLogger::log({"a", "b", "c"}, "-", "!");
    EXPECT_EQ(console->take(), "one line\na-b-c!");
}

}  // namespace
