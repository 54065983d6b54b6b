// A view's engine outlives the factory that made it: the host's exit lets the process's factory go
// while a form (and its 3-D Secure web view) may still stand. The engine keeps what it reads of the
// factory (the web context, the network session, the answer timeout), so the page loaded after the
// factory went still runs and is still told, in the time set on the factory, when the bank's server
// does not answer.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/TestEnv.h"
#include "platform/web/WebView.h"
#include "platform/webkit/WebKitEngine.h"

namespace vemo::test {
namespace {

using plat::web::WebKitEngineFactory;
using plat::web::WebView;

// An https address on 127.0.0.1 nothing listens on: the port of a socket closed again.
std::string addressNobodyAnswers() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(probe);
        return "";
    }
    close(probe);
    return "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/acs/challenge";
}

TEST(EngineLifetime, AViewOutlivingItsFactoryStillRunsItsPage) {
    plat::TestEnv env;
    env.env().clock = std::make_shared<plat::SystemClock>();
    std::shared_ptr<WebKitEngineFactory> factory;
    try {
        factory = WebKitEngineFactory::start();  // its own, not the program's shared one
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    factory->setAnswerTimeout(1);
    env.env().webEngine = factory;
    auto view = WebView::make(plat::ui::Rect(0, 0, 320, 200));
    ASSERT_TRUE(view->hasEngine());
    std::optional<std::string> failure;
    view->setPageFailureHandler([&failure](const std::string& reason) { failure = reason; });

    // As at the host's exit: the environment's reference and the factory's own owner go.
    env.env().webEngine.reset();
    std::weak_ptr<WebKitEngineFactory> gone = factory;
    factory.reset();
    ASSERT_TRUE(gone.expired());

    const std::string bank = addressNobodyAnswers();
    ASSERT_FALSE(bank.empty());
    view->loadHTMLString("<!DOCTYPE html><body><iframe src=\"" + bank + "\"></iframe></body>", std::nullopt);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!failure && std::chrono::steady_clock::now() < deadline) {
        plat::MainLoop::schedule(plat::now() + 0.05, [] { plat::MainLoop::stop(); });
        plat::MainLoop::run();
    }
    EXPECT_EQ(failure, std::optional<std::string>("the bank's server did not answer"));
    view.reset();
    env.drain();
}

}  // namespace
}  // namespace vemo::test
