// 3-D Secure asked for in the payment's window while no web engine can show the bank's page: with
// the engine built, a host's own engine that cannot start; in a build without it, the library's
// stand-in. A person pays by real clicks; the payment ends at once with the 3-D Secure failure and
// its reason, once, and its window closes.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vemo/vemo.h>
#include <vemo/vemo_gtk.h>

#include <memory>
#include <string>

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/display/Display.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "sdk/Gtk/PageEngine.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/display/PresentationSupport.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/EngineThatCannotStart.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/display/XInput.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {
namespace {

class GtkNoWebEngineTest : public ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(gtk_init_check()) << "no display: run under xvfb-run -a";
        sim = std::make_unique<sim::PaymentServerSimulator>(sim::PaymentServerSimulator::bundlePlatformServer());
        env->env().http = simulatorOnlyTransport(*sim);
        env->env().queues = std::make_shared<plat::ThreadQueueFactory>();
        env->env().clock = std::make_shared<plat::SystemClock>();
        ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
    }
    void TearDown() override {
        sim->stop();
        ScreenFixture::TearDown();
    }

    std::unique_ptr<sim::PaymentServerSimulator> sim;
    Outcomes outcomes;
    PaymentPlayer player{driver};
};

TEST_F(GtkNoWebEngineTest, APaymentAskedFor3DSecureEndsAtOnceWithTheReasonAndItsWindowCloses) {
#ifdef VEMO_TEST_WEB_ENGINE
    const std::string reason = "the host's web engine cannot start";
    env->env().webEngine = std::make_shared<EngineThatCannotStart>(reason);
#else
    const std::string reason = gtk::PageEngine::kNoEngineBuilt;
#endif
    GtkWindow* host = GTK_WINDOW(gtk_window_new());
    gtk_window_present(host);
    const std::string answer = sim->createPayment(readDnaFixture("minimal.json"));
    const std::string formToken = *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
    sim->script(formToken, {sim::SimOutcome::authentication(), sim::SimOutcome::paid()});

    ASSERT_TRUE(vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_EQ(otherToplevels(host).size(), 1u);
    plat::ui::Window* window = plat::ui::Application::shared().keyWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    ASSERT_TRUE(player.chooseExpiry(12, 2031));
    ASSERT_TRUE(player.typeSecurityCode("123"));

    XInput input(*window);
    ASSERT_TRUE(input.ready());
    auto* pay = driver.findAs<plat::ui::Button>(AccessibilityIdentifiersConstant::payBtn);
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(runUntil([&] { return plat::display::Display::framesDrawn(*window) > 0; }));
    input.click(*pay);
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));

    ASSERT_EQ(outcomes.codes.size(), 1u);
    EXPECT_EQ(outcomes.successes, 0);
    EXPECT_EQ(outcomes.codes[0], "MOB_999");
    EXPECT_EQ(outcomes.details[0], "Unexpected error in 3DS auth");
    EXPECT_EQ(outcomes.detailMessages[0], reason);
    EXPECT_EQ(sim->processPaymentRequests().size(), 1u);
    gtk_window_destroy(host);
}

}  // namespace
}  // namespace vemo::test
