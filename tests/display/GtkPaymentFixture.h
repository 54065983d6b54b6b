#pragma once
// A whole payment in the GTK presentation's own window, as a host starts it through the public C
// calls, against the payment-server simulator on loopback HTTPS with networking on real threads and
// a real clock: the host's GTK started, the key initialised, and a person's steps up to the Pay
// button clicked by real X input (XTest). A subclass sets the web engine up before the key is
// initialised. Main thread only.
//
//     class My3DSecureTest : public vemo::test::GtkPaymentFixture {};
//     TEST_F(My3DSecureTest, ...) { plat::ui::Window* window = payInItsWindow(host, {...}); ... }

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vemo/vemo.h>
#include <vemo/vemo_gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/display/Display.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/display/PresentationSupport.h"
#include "tests/display/ToolkitLog.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/display/XInput.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {

// What a payment is made of and what a person puts in before Pay: the payment description's text,
// the category chosen first on its selector (none: the card form opens at once) and the card number.
struct PaymentFilling {
    std::string dnaJson = readDnaFixture("minimal.json");
    std::optional<std::string> category;
    std::string cardNumber = "4970100000000014";
};

class GtkPaymentFixture : public ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        ToolkitLog::watch();
        ASSERT_TRUE(gtk_init_check()) << "no display: run under xvfb-run -a";
        sim = std::make_unique<sim::PaymentServerSimulator>(sim::PaymentServerSimulator::bundlePlatformServer());
        env->env().http = simulatorOnlyTransport(*sim);
        env->env().queues = std::make_shared<plat::ThreadQueueFactory>();
        env->env().clock = std::make_shared<plat::SystemClock>();  // the page's timers are real
        beforeInitialize();
        ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
    }
    void TearDown() override {
        input.reset();
        sim->stop();
        ScreenFixture::TearDown();
        // However the payment ended, the toolkit had nothing to warn of.
        EXPECT_EQ(ToolkitLog::take(), std::vector<std::string>{}) << "the toolkit's warnings of the library's doing";
    }

protected:
    // Runs in SetUp once the simulator and the environment are in place, before the key is
    // initialised.
    virtual void beforeInitialize() {}

    // A payment of `filling`'s description, whose process-payment requests the server answers with
    // `script` in turn, started over `host` (its requests counted from here); the card form filled
    // in the payment's window, which drew a frame, and its Pay button clicked by real input. The
    // payment's window, its own and the only toplevel besides `host`, with `input` ready on it; or
    // null and a failure naming the step that did not happen.
    plat::ui::Window* payInItsWindow(GtkWindow* host, const std::vector<sim::SimOutcome>& script,
                                     const PaymentFilling& filling = {}) {
        const std::string answer = sim->createPayment(filling.dnaJson);
        const std::string formToken = *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
        sim->script(formToken, script);
        sim->clearRequests();
        if (!vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr))
            return fail("the payment was not started");
        if (filling.category &&
            !(runUntil([&] { return player.selector() != nullptr; }) && player.chooseCategory(*filling.category)))
            return fail("the category was not chosen");
        if (!runUntil([&] { return player.form() != nullptr; })) return fail("the card form never showed");
        const std::vector<GtkWindow*> others = otherToplevels(host);
        if (others.size() != 1u) return fail(std::to_string(others.size()) + " windows besides the host's");
        plat::ui::Window* window = plat::ui::Application::shared().keyWindow();
        if (!window || plat::display::Display::nativeWindow(*window) != others.front())
            return fail("the payment's window is not the key window");
        if (!player.typeCardNumber(filling.cardNumber) || !player.chooseExpiry(12, 2031) ||
            !player.typeSecurityCode("123"))
            return fail("the card form was not filled");
        input.emplace(*window);
        if (!input->ready()) return fail("no real input on the payment's window");
        auto* pay = driver.findAs<plat::ui::Button>(AccessibilityIdentifiersConstant::payBtn);
        if (!pay) return fail("no Pay button");
        if (!runUntil([&] { return plat::display::Display::framesDrawn(*window) > 0; }))
            return fail("the payment's window drew no frame");
        input->click(*pay);
        return window;
    }

    std::unique_ptr<sim::PaymentServerSimulator> sim;
    Outcomes outcomes;
    PaymentPlayer player{driver};
    std::optional<XInput> input;

private:
    static plat::ui::Window* fail(const std::string& step) {
        ADD_FAILURE() << step;
        return nullptr;
    }
};

}  // namespace vemo::test
