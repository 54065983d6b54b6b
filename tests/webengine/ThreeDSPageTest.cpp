// The 3-D Secure page in the real WebKitGTK engine, against the simulator's access control server
// over loopback HTTPS: the page, the engine bridge and the screen's message handling together.
// Run under a display server (ctest wraps this program in xvfb-run); without one every test fails
// with the engine's message.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/web/WebView.h"
#include "platform/webkit/WebKitEngine.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/Generator/AuthenticationPage.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "tests/webengine/SharedEngine.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"
#include "tools/sim/SimAnswers.h"

// The toolkit libraries keep memory until exit, some of it from modules they unload (no
// suppression can name those): the leak check stays with the fake-engine tests of the same code.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace vemo::test {
namespace {

using plat::Any;
using plat::Dict;
using sim::AccessControlServer;

class Recorder : public PaymentFormDelegate {
public:
    void didExecutePaymentSelected() override {}
    void didCancelPaymentSelected() override {}
    void didTestCardFormSelected() override {}
    void didAuthenticationRequired(const Any& body) override { successes.push_back(body); }
    void didAuthenticationLibraryError(const std::string& message) override { errors.push_back(message); }
    void didCardRecognizedByScan(const plat::Ref<ScanData>&) override {}
    size_t count() const { return successes.size() + errors.size(); }
    std::vector<Any> successes;
    std::vector<std::string> errors;
};

// The bundle's page filled as the form generator fills it.
std::string fillPage(const Dict& answer) {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/3ds.html");
    std::stringstream text;
    text << in.rdbuf();
    return AuthenticationPage::fill(text.str(), AuthenticationPage::answerJson(answer).value_or("null"));
}

Dict instruction(const std::string& name, const std::string& html, double timeout, bool visible = true) {
    Dict target{{"element", "IFRAME"}, {"visible", visible}, {"width", 390}, {"height", 400}, {"html", html}};
    Dict value{{"_type", "V4/Charge/Authenticate/AuthenticationInstruction"},
               {"instructionType", name},
               {"name", name},
               {"target", target},
               {"timeout", timeout}};
    return {{"_type", "V4/AuthenticationResponseData"}, {"id", "sim-payment-0001"}, {"value", value}};
}

std::string formFor(const std::string& action) {
    return "<form action=\"" + action + "\" method=\"POST\"><input type=\"hidden\" name=\"creq\" value=\"c1\"></form>";
}

class ThreeDSPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.emplace();
        env->env().clock = std::make_shared<plat::SystemClock>();
        plat::testing::resetProcessState();
        std::string failure;
        engine = sharedWebEngine(failure);
        ASSERT_TRUE(engine) << failure;
        env->env().webEngine = engine;
        simulator = std::make_unique<sim::PaymentServerSimulator>();
        engine->allowCertificateForHost(simulator->serverCertificatePem(), "127.0.0.1");
        screen = PaymentFormViewController::make();
        screen->setDelegate(recorder);
        screen->view();
    }
    void TearDown() override {
        if (screen) screen->cleanPaymentFormReference();
        screen.reset();
        if (env) env->drain();
        simulator.reset();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }

    // Runs the main loop (and with it the engine) until `done` or `seconds` of real time.
    template <class Done> bool runUntil(Done done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            plat::MainLoop::schedule(plat::now() + 0.05, [] { plat::MainLoop::stop(); });
            plat::MainLoop::run();
        }
        return done();
    }

    AccessControlServer& acs() { return simulator->accessControlServer(); }

    void load(const Dict& answer) {
        screen->authenticationPanel().load(fillPage(answer));
        screen->authenticationPanel().setVisible(true, 390, 400);
    }

    std::optional<plat::TestEnv> env;
    std::shared_ptr<plat::web::WebKitEngineFactory> engine;
    std::unique_ptr<sim::PaymentServerSimulator> simulator;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    plat::Ref<PaymentFormViewController> screen;
};

TEST_F(ThreeDSPageTest, ChallengeWithTheRightCodeDeliversTheSimulatorsResultOnce) {
    ASSERT_TRUE(runUntil([&] { return !screen->authenticationPanel().userAgent().empty(); }, 10))
        << "no user agent from the engine";
    EXPECT_NE(screen->authenticationPanel().userAgent().find("AppleWebKit"), std::string::npos);

    acs().setAutoAction(AccessControlServer::AutoAction::Submit, acs().expectedCode());
    load(instruction("CHALLENGE", formFor(acs().challengeUrl()), 30));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    ASSERT_EQ(recorder->successes.size(), 1u) << (recorder->errors.empty() ? "" : recorder->errors[0]);
    const Any& result = recorder->successes[0];
    EXPECT_EQ(result.find("name")->asString(), "CHALLENGE");
    EXPECT_TRUE(screen->authenticationPanel().overlay()->isHidden());
    // The simulator accepts the result its own page issued, once.
    EXPECT_TRUE(acs().redeem(result));
    EXPECT_FALSE(acs().redeem(result));
    EXPECT_FALSE(acs().redeem(Any(Dict{{"name", "CHALLENGE"}, {"value", "forged"}})));
}

TEST_F(ThreeDSPageTest, AViewReleasedWhileItsPageLoadsLeavesTheEngineWorking) {
    acs().setAutoAction(AccessControlServer::AutoAction::Submit, acs().expectedCode());
    // The form closes while its page is still loading: its web view goes with it.
    load(instruction("CHALLENGE", formFor(acs().challengeUrl()), 30));
    screen->cleanPaymentFormReference();
    screen.reset();
    env->drain();
    EXPECT_EQ(recorder->count(), 0u);

    // The next form's page runs in the same engine.
    screen = PaymentFormViewController::make();
    screen->setDelegate(recorder);
    screen->view();
    load(instruction("CHALLENGE", formFor(acs().challengeUrl()), 30));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    ASSERT_EQ(recorder->successes.size(), 1u) << (recorder->errors.empty() ? "" : recorder->errors[0]);
    EXPECT_TRUE(acs().redeem(recorder->successes[0]));
}

TEST_F(ThreeDSPageTest, CancelAndTimeOutEndInErrors) {
    acs().setAutoAction(AccessControlServer::AutoAction::Cancel);
    load(instruction("CHALLENGE", formFor(acs().challengeUrl()), 30));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    EXPECT_EQ(recorder->errors, (std::vector<std::string>{"cancelled"}));

    // The challenge page waits for a user who never comes: the instruction's own time-out ends it.
    acs().setAutoAction(AccessControlServer::AutoAction::None);
    load(instruction("CHALLENGE", formFor(acs().challengeUrl()), 1));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 1; }, 20));
    EXPECT_EQ(recorder->errors.back(), "timeout");
    EXPECT_TRUE(recorder->successes.empty());
}

TEST_F(ThreeDSPageTest, HostileInstructionRunsNoScript) {
    // Each would post a success if any of its script ran: raw script tags that try to close the
    // JSON block, an event handler, quotes and U+2028 inside strings, sizes as strings.
    const std::string payload = "window.postMessage({name:'authenticationSuccess',body:{pwned:true}},'*')";
    const std::string hostileHtml = "</script><script>" + payload + "</script><img src=x onerror=\"" + payload +
                                    "\">\xE2\x80\xA8'\"<form action=\"javascript:" + payload + "\"></form>";
    Dict answer = instruction("CHALLENGE", hostileHtml, 2);
    Dict value = *answer["value"].asDict();
    Dict target = *value["target"].asDict();
    target["width"] = "99999";
    target["height"] = "</script>";
    value["target"] = target;
    answer["value"] = value;
    load(answer);
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    EXPECT_TRUE(recorder->successes.empty());
    EXPECT_EQ(recorder->errors, (std::vector<std::string>{"malformed instruction: no target form"}));
}

TEST_F(ThreeDSPageTest, MessagesPostedFromTheFrameAreDropped) {
    load(instruction("CHALLENGE", formFor(acs().forgeUrl()), 2));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    EXPECT_TRUE(recorder->successes.empty());
    EXPECT_EQ(recorder->errors, (std::vector<std::string>{"timeout"}));
}

TEST_F(ThreeDSPageTest, HiddenMethodPageContinuesWithItsResult) {
    load(instruction("FINGERPRINT", formFor(acs().methodUrl()), 10, false));
    ASSERT_TRUE(runUntil([&] { return recorder->count() > 0; }, 20));
    ASSERT_EQ(recorder->successes.size(), 1u);
    EXPECT_EQ(recorder->successes[0].find("name")->asString(), "FINGERPRINT");
    EXPECT_TRUE(acs().redeem(recorder->successes[0]));
}

// A page that can no longer answer ends in one error with the engine's reason: its web process
// ends while the challenge shows, or the bank's server is gone when the page submits to it (no
// answer within the engine's answer timeout, shortened here). A bank that answers slower than that
// timeout's first navigation does not count: the page's own time-out ends that challenge.
TEST_F(ThreeDSPageTest, APageThatCannotAnswerEndsInOneErrorWithItsReason) {
    engine->setAnswerTimeout(2);
    // An address nothing listens on: the port of a socket closed again.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    const std::string gone = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/acs/challenge";

    struct Case {
        const char* name;
        std::string action;
        double pageTimeout;
        bool endProcess;  // once the challenge shows
        std::string error;
    };
    const std::vector<Case> cases{
        {"the web process ends", acs().challengeUrl(), 30, true, "the page's web process ended"},
        {"the bank's server is gone", gone, 30, false, "the bank's server did not answer"},
        {"the bank answers, the person never does", acs().challengeUrl(), 4, false, "timeout"},
    };
    auto* view = WEBKIT_WEB_VIEW(screen->authenticationPanel().webView()->nativeView());
    int loaded = 0;  // the page's own loads finished
    const gulong watch =
        g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                             if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                         }),
                         &loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = recorder->count();
        const int shown = loaded;
        load(instruction("CHALLENGE", formFor(c.action), c.pageTimeout));
        if (c.endProcess) {
            ASSERT_TRUE(runUntil([&] { return loaded > shown; }, 20));
            webkit_web_view_terminate_web_process(view);
        }
        ASSERT_TRUE(runUntil([&] { return recorder->count() > before; }, 20));
        EXPECT_TRUE(recorder->successes.empty());
        EXPECT_EQ(recorder->errors.back(), c.error);
        EXPECT_EQ(recorder->count(), before + 1);
    }
    g_signal_handler_disconnect(view, watch);
    engine->setAnswerTimeout(plat::web::WebKitEngineFactory::kDefaultAnswerTimeout);
}

}  // namespace
}  // namespace vemo::test
