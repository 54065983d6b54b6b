// The HTTPS error-reporting client against a loopback receiver, its bounded queue, its crash
// reports, the data-source name, and the recording fake.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/net/CurlHttpTransport.h"
#include "platform/reporting/CrashReportWriter.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "platform/reporting/HttpsErrorReportingClient.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"
#include "tests/support/LoopbackHttpsServer.h"

namespace {

using namespace std::chrono_literals;
using plat::ErrorEvent;
using plat::HttpsErrorReportingClient;
using vemo::test::LoopbackHttpsServer;

constexpr double kGenerousSeconds = 60;
const char* kDsn = "https://pubkey123@errors.example.test/42";
const char* kCrashFolderVariable = "VEMO_TEST_CRASH_FOLDER";

class Gate {
public:
    void open() {
        std::call_once(once_, [this] { promise_.set_value(); });
    }
    void wait() { future_.wait_for(std::chrono::seconds(60)); }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    std::once_flag once_;
};

std::string makeTempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vemo-reporting-XXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

class ErrorReportingTest : public ::testing::Test {
protected:
    ErrorReportingTest() : server_({"errors.example.test"}) {
        transport_ = std::make_shared<plat::CurlHttpTransport>();
        server_.trustIn(*transport_);
        libraryDir_ = makeTempDir();
    }
    ~ErrorReportingTest() override {
        std::error_code error;
        std::filesystem::remove_all(libraryDir_, error);
    }

    std::shared_ptr<HttpsErrorReportingClient> makeClient(size_t capacity = 100, double timeout = 30) {
        plat::HttpsErrorReportingConfig config;
        config.transport = transport_;
        config.queueCapacity = capacity;
        config.timeout = timeout;
        config.libraryDir = libraryDir_;
        plat::HttpsErrorReportingFactory factory(config);
        auto created = factory.create({{"dsn", kDsn}, {"release", "1.2.3"}});
        EXPECT_TRUE(created) << created.error;
        return std::dynamic_pointer_cast<HttpsErrorReportingClient>(created.client);
    }

    // The store endpoint holds every delivery until the returned gate opens.
    std::shared_ptr<Gate> stallStore() {
        auto gate = std::make_shared<Gate>();
        server_.handle("POST", "/api/42/store/", [gate](const httplib::Request&, httplib::Response& res) {
            gate->wait();
            res.status = 200;
        });
        return gate;
    }

    void answerStore(int status = 200) {
        server_.handle("POST", "/api/42/store/", [status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content("{\"id\":\"x\"}", "application/json");
        });
    }

    plat::TestEnv env_;  // virtual clock: event timestamps are fixed
    LoopbackHttpsServer server_;
    std::shared_ptr<plat::CurlHttpTransport> transport_;
    std::string libraryDir_;
};

TEST_F(ErrorReportingTest, DeliversAnEventToTheStoreEndpoint) {
    answerStore();
    auto client = makeClient();
    ASSERT_TRUE(client);
    client->updateExtra("publicKey", "69876357:testpublickey");
    client->updateExtra("formToken", "client-wide");
    ErrorEvent event;
    event.level = 2;
    event.logger = "VemoPaymentSDK.VADClient";
    event.message = "Card 4970<MASKED_SENSITIVE_DATA>0055 refused";
    event.extras = {{"answer", "eyJ9"}, {"formToken", "event-own"}};
    client->send(event);
    ASSERT_TRUE(client->waitUntilIdle(kGenerousSeconds));
    EXPECT_EQ(client->deliveredCount(), 1u);
    EXPECT_EQ(client->droppedCount(), 0u);

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests[0];
    EXPECT_EQ(seen.path, "/api/42/store/");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    auto auth = seen.header("X-Report-Auth").value_or("");
    EXPECT_EQ(auth.rfind("Report ", 0), 0u) << auth;
    EXPECT_NE(auth.find("version=7"), std::string::npos) << auth;
    EXPECT_NE(auth.find("key=pubkey123"), std::string::npos) << auth;
    EXPECT_NE(auth.find("client=vemo-native/"), std::string::npos) << auth;

    auto document = nlohmann::json::parse(seen.body);
    std::string id = document["event_id"];
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(document["timestamp"], "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(document["level"], "warning");
    EXPECT_EQ(document["logger"], "VemoPaymentSDK.VADClient");
    EXPECT_EQ(document["message"], "Card 4970<MASKED_SENSITIVE_DATA>0055 refused");
    EXPECT_EQ(document["release"], "1.2.3");
    EXPECT_EQ(document["platform"], "native");
    EXPECT_EQ(document["extra"]["publicKey"], "69876357:testpublickey");
    EXPECT_EQ(document["extra"]["answer"], "eyJ9");
    EXPECT_EQ(document["extra"]["formToken"], "event-own");  // the event's own extra wins
}

TEST_F(ErrorReportingTest, StalledServiceDropsEventsInsteadOfBlocking) {
    auto gate = stallStore();
    // Capacity 2 and a short delivery time-out bound how long the stalled delivery can hold on.
    auto client = makeClient(2, 5);
    ASSERT_TRUE(client);
    client->send(ErrorEvent{1, "first", "in flight", {}});
    ASSERT_TRUE(server_.waitForRequests(1));  // the worker is now stuck in the first delivery

    auto sending = std::async(std::launch::async, [&] {
        for (int i = 0; i < 10; ++i) client->send(ErrorEvent{1, "burst", "event " + std::to_string(i), {}});
    });
    ASSERT_EQ(sending.wait_for(60s), std::future_status::ready) << "send blocked on a stalled service";
    EXPECT_EQ(client->droppedCount(), 8u);

    gate->open();
    ASSERT_TRUE(client->waitUntilIdle(kGenerousSeconds));
    EXPECT_EQ(client->deliveredCount() + client->failedCount(), 3u);
    EXPECT_EQ(client->droppedCount(), 8u);
}

// Events of any size cost bounded memory: each document is cut to its cap, longest texts first,
// and the waiting documents together stay within the queue's byte cap.
TEST_F(ErrorReportingTest, HugeEventsStayWithinTheByteCaps) {
    auto gate = stallStore();
    auto client = makeClient(100, 5);
    ASSERT_TRUE(client);
    const plat::HttpsErrorReportingConfig limits;
    client->send(ErrorEvent{1, "first", "in flight", {}});
    ASSERT_TRUE(server_.waitForRequests(1));  // the worker is now stuck in the first delivery

    const std::string huge(limits.maxEventBytes * 4, 'x');
    for (int i = 0; i < 50; ++i) {
        client->send(ErrorEvent{1, "huge", huge, {{"answer", huge}, {"DNA", huge}, {"small", "kept"}}});
        EXPECT_LE(client->queuedBytes(), limits.maxQueuedBytes);
    }
    EXPECT_GT(client->droppedCount(), 0u);
    const size_t queued = 50 - client->droppedCount();
    EXPECT_GE(queued, limits.maxQueuedBytes / limits.maxEventBytes - 1);

    gate->open();
    ASSERT_TRUE(client->waitUntilIdle(kGenerousSeconds));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1 + queued);
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_LE(requests[i].body.size(), limits.maxEventBytes);
        auto document = nlohmann::json::parse(requests[i].body);
        EXPECT_EQ(document["extra"]["small"], "kept");
        const std::string answer = document["extra"]["answer"];
        EXPECT_TRUE(answer.ends_with(HttpsErrorReportingClient::kCutMarker)) << answer.size();
        EXPECT_EQ(document["logger"], "huge");
    }

    // One document, cut to the cap whatever it holds (escaped characters weigh six bytes each).
    const std::string escapes(200 * 1024, '\x01');
    const std::string cut =
        client->eventDocument(ErrorEvent{1, "l", escapes, {{"a", escapes}, {"b", "é"}}}, {}, 0, "id");
    EXPECT_LE(cut.size(), limits.maxEventBytes);
    EXPECT_EQ(nlohmann::json::parse(cut)["extra"]["b"], "é");
}

TEST_F(ErrorReportingTest, ServiceDownCountsFailuresAndNeverThrows) {
    answerStore(503);
    auto client = makeClient();
    ASSERT_TRUE(client);
    for (int i = 0; i < 3; ++i) client->send(ErrorEvent{3, "info", "x", {}});
    ASSERT_TRUE(client->waitUntilIdle(kGenerousSeconds));
    EXPECT_EQ(client->failedCount(), 3u);
    EXPECT_EQ(client->deliveredCount(), 0u);
}

TEST_F(ErrorReportingTest, ExtrasUpdatesAreAtomic) {
    auto client = makeClient();
    ASSERT_TRUE(client);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&client, t] {
            for (int i = 0; i < 200; ++i) client->updateExtra("k" + std::to_string(t) + "-" + std::to_string(i), "v");
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(client->extras().size(), 800u);
    client->setExtras({{"only", "one"}});
    EXPECT_EQ(client->extras(), (plat::ReportingExtras{{"only", "one"}}));
}

TEST_F(ErrorReportingTest, LevelsMapToNames) {
    auto client = makeClient();
    ASSERT_TRUE(client);
    std::pair<int, const char*> levels[] = {{0, "debug"}, {1, "error"}, {2, "warning"},
                                            {3, "info"},  {4, "fatal"}, {99, "error"}};
    for (auto [level, name] : levels) {
        auto document = nlohmann::json::parse(client->eventDocument(ErrorEvent{level, "l", "m", {}}, {}, 0, "id"));
        EXPECT_EQ(document["level"], name) << level;
    }
    // Bytes that are not UTF-8 do not break the document.
    auto document = nlohmann::json::parse(client->eventDocument(ErrorEvent{1, "l", "bad \xff byte", {}}, {}, 0, "id"));
    EXPECT_EQ(document["message"], "bad \xef\xbf\xbd byte");
}

// The crash handler writes the report from the dying process; the next start sends and deletes it.
TEST_F(ErrorReportingTest, CrashReportIsWrittenThenSentAndDeletedAtNextStart) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer takes the crash signal before the library's handler can run";
#endif
    // The dying process is a fresh run of this program, not a fork of this one: a fork takes along
    // whatever lock another thread of this process holds at that moment (the loopback server, a
    // transfer ending), and the dying client could wait on it forever. The fresh run writes into
    // this run's folder, named in the environment (its own, made by its fixture, goes).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv(kCrashFolderVariable, libraryDir_.c_str(), 0);
    std::string reportPath = libraryDir_ + "/ErrorReports/crash.report";
    EXPECT_EXIT(
        {
            const char* named = std::getenv(kCrashFolderVariable);
            std::string folder = named ? named : libraryDir_;
            if (folder != libraryDir_) std::filesystem::remove_all(libraryDir_);
            plat::HttpsErrorReportingConfig config;
            config.transport = transport_;
            config.libraryDir = folder;
            HttpsErrorReportingClient dying(*plat::ReportingDsn::parse(kDsn), "0.9.0", config);
            if (dying.startCrashHandler()) _exit(3);
            raise(SIGABRT);
            _exit(4);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    unsetenv(kCrashFolderVariable);
    auto report = plat::CrashReportWriter::read(reportPath);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->signal, SIGABRT);
    EXPECT_EQ(report->release, "0.9.0");
    EXPECT_GT(report->time, 0);

    answerStore();
    auto client = makeClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->startCrashHandler(), std::nullopt);
    ASSERT_TRUE(client->waitUntilIdle(kGenerousSeconds));
    plat::CrashReportWriter::uninstall();
    ASSERT_EQ(server_.requestCount(), 1u);
    auto document = nlohmann::json::parse(server_.requests()[0].body);
    EXPECT_EQ(document["level"], "fatal");
    EXPECT_EQ(document["release"], "0.9.0");
    EXPECT_NE(document["message"].get<std::string>().find("SIGABRT"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(reportPath));
}

TEST(ReportingDsnTest, ParsesTheCommonFormAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
        const char* store = "";
    } cases[] = {
        {"https://key@errors.example.test/42", true, "https://errors.example.test/api/42/store/"},
        {"https://key@errors.example.test:9443/prefix/7/", true,
         "https://errors.example.test:9443/prefix/api/7/store/"},
        {"https://key:secret@h.test/1", true, "https://h.test/api/1/store/"},
        {"", false},
        {"not a dsn", false},
        {"http://key@h.test/1", false},
        {"https://h.test/1", false},
        {"https://key@h.test/", false},
        {"https://key@h.test/1?x=y", false},
        {"https://key@/1", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto dsn = plat::ReportingDsn::parse(c.text, &error);
        ASSERT_EQ(dsn.has_value(), c.valid) << c.text;
        if (dsn) {
            EXPECT_EQ(dsn->storeUrl().absoluteString(), c.store) << c.text;
            EXPECT_EQ(dsn->publicKey, "key");
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    plat::HttpsErrorReportingFactory factory;
    auto missing = factory.create({{"release", "1"}});
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.empty());
}

TEST(RecordingErrorReportingTest, RecordsOptionsStartsExtrasAndEvents) {
    plat::TestEnv env;
    auto factory = std::make_shared<plat::RecordingErrorReportingFactory>();
    env.env().errorReporting = factory;

    factory->failCreate("no network stack");
    auto failed = plat::ErrorReportingClient::create({{"dsn", "d"}, {"release", "1.0"}});
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "no network stack");

    factory->failCreate(std::nullopt);
    factory->failCrashHandlerStart("signals blocked");
    auto created = plat::ErrorReportingClient::create({{"dsn", "d"}, {"release", "1.0"}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created.client->startCrashHandler(), "signals blocked");
    created.client->updateExtra("publicKey", "pk");
    created.client->send(ErrorEvent{3, "DNAGenerator", "m", {{"a", "b"}}});
    created.client->updateExtra("formToken", "ft");

    auto client = factory->lastClient();
    ASSERT_EQ(client, created.client);
    EXPECT_EQ(factory->createCalls().size(), 2u);
    EXPECT_EQ(client->options().at("release"), "1.0");
    EXPECT_EQ(client->crashHandlerStarts(), 1);
    ASSERT_EQ(client->extrasHistory().size(), 2u);
    EXPECT_EQ(client->extrasHistory()[1].size(), 2u);
    auto events = client->eventsWithExtras();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first.level, 3);
    EXPECT_EQ(events[0].first.extras.at("a"), "b");
    EXPECT_EQ(events[0].second, (plat::ReportingExtras{{"publicKey", "pk"}}));
}

}  // namespace

TEST(CredentialFingerprintTest, LengthAndStartOfTheSha256) {
    // The hex digits ba7816bf8f01 and e3b0c44298fc, written 'a' (0) to 'p' (15).
    EXPECT_EQ(plat::credentialFingerprint("abc"), "length=3;sha256=lkhibglpipab");
    EXPECT_EQ(plat::credentialFingerprint(""), "length=0;sha256=odlameecjipm");
    EXPECT_NE(plat::credentialFingerprint("abd"), plat::credentialFingerprint("abc"));
}
