// 3-D Secure in the payment's own window, with the real web engine and the simulator's access
// control server on loopback HTTPS: the challenge page is a widget of the payment's window, placed
// over the form as the web view is (centred on the dimmed overlay at the size the server asked,
// limited to the overlay), no window of its own; a person's keys answer it there and the payment
// is paid with the server's signed answer.

#ifdef VEMO_TEST_WEB_ENGINE

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonMembers.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"
#include "platform/webkit/WebKitEngine.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/LanguageUtil.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/GtkPaymentFixture.h"
#include "tests/display/PresentationSupport.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/display/XInput.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {
namespace {

// The web view in `view`'s tree that a real engine shows, or null.
plat::web::WebView* shownWebView(plat::ui::View& view) {
    if (auto* web = dynamic_cast<plat::web::WebView*>(&view); web && web->nativeView()) return web;
    for (const auto& sub : view.subviews())
        if (auto* found = shownWebView(*sub)) return found;
    return nullptr;
}

class GtkThreeDSecureTest : public GtkPaymentFixture {
protected:
    void beforeInitialize() override {
        engine = plat::web::WebKitEngineFactory::start();
        engine->allowCertificateForHost(sim->serverCertificatePem(), "127.0.0.1");
        env->env().webEngine = engine;
    }

    std::shared_ptr<plat::web::WebKitEngineFactory> engine;
};

// Whether `view` is drawn in the shown window: placed, and neither it nor a view around it hidden.
bool drawn(plat::ui::View& view) {
    for (const plat::ui::View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    const auto rect = plat::display::Display::drawnRect(view);
    return rect && rect->width() > 0;
}

// Light pixels (text strokes on the notice's dark box) in `area` of `shot`.
int lightPixels(const plat::display::Pixels& shot, const plat::ui::Rect& area) {
    int light = 0;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        for (int x = int(area.minX()); x < int(area.maxX()); ++x)
            if (const auto c = shot.at(x, y); c.r > 0.8 && c.g > 0.8 && c.b > 0.8) ++light;
    return light;
}

// A person answers the challenge in the payment's window: paid. Or the bank's server goes away
// while the challenge shows: the person's Submit goes nowhere; while it waits a notice over the
// page says the payment is in progress (the page stays shown under it); when the wait fails the
// notice says the payment's error, and then the payment ends in bounded time (the engine's answer
// timeout, shortened here, and the notice's time) with the 3-D Secure failure, its reason for the
// host, and the window closes.
TEST_F(GtkThreeDSecureTest, TheChallengeShowsInThePaymentWindowAndAPersonAnswersItThere) {
    GtkWindow* host = GTK_WINDOW(gtk_window_new());
    gtk_window_present(host);
    for (const bool bankGone : {false, true}) {
        SCOPED_TRACE(bankGone ? "the bank's server goes away" : "the bank answers");
        const size_t before = outcomes.total();
        // The form filled and Pay clicked, as a person does.
        plat::ui::Window* window = payInItsWindow(
            host, {sim::SimOutcome::authentication("ecsPaymentId", "sim-payment-3ds"), sim::SimOutcome::paid()});
        ASSERT_NE(window, nullptr);
        auto* payment = static_cast<GtkWindow*>(plat::display::Display::nativeWindow(*window));
        ASSERT_TRUE(runUntil([&] { return player.authenticationShown() || outcomes.total() > before; }));
        ASSERT_EQ(outcomes.total(), before) << (outcomes.codes.empty() ? "" : outcomes.codes.back());

        // The page: a widget of the payment's window, no window of its own, placed on the web view,
        // centred on the overlay at the size the server asked (400 by 600) limited to the overlay.
        plat::web::WebView* web = shownWebView(*window);
        ASSERT_NE(web, nullptr);
        auto* page = static_cast<GtkWidget*>(web->nativeView());
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_child_visible(page) && gtk_widget_get_width(page) > 1; }));
        EXPECT_EQ(GTK_WINDOW(gtk_widget_get_root(page)), payment);
        EXPECT_EQ(otherToplevels(host), std::vector<GtkWindow*>{payment});
        plat::ui::View* overlay = web->superview();
        ASSERT_NE(overlay, nullptr);
        const plat::ui::Rect area = overlay->convert(overlay->bounds(), nullptr);
        const double width = std::min(400.0, area.width()), height = std::min(600.0, area.height());
        graphene_rect_t placed;
        ASSERT_TRUE(gtk_widget_compute_bounds(page, gtk_window_get_child(payment), &placed));
        EXPECT_NEAR(placed.size.width, width, 1);
        EXPECT_NEAR(placed.size.height, height, 1);
        EXPECT_NEAR(placed.origin.x, area.midX() - width / 2, 1);
        EXPECT_NEAR(placed.origin.y, area.midY() - height / 2, 1);

        // A person clicks in the bank's page (its code field takes the keys), types the code and
        // presses Enter.
        const int focused = sim->accessControlServer().codeFieldFocusReports();
        input->click({placed.origin.x + placed.size.width / 2, placed.origin.y + placed.size.height / 2});
        ASSERT_TRUE(runUntil([&] { return sim->accessControlServer().codeFieldFocusReports() > focused; }, 30))
            << "the challenge page's code field never had the keyboard focus";
        if (bankGone) {
            engine->setAnswerTimeout(2);
            sim->stop();
        }
        // Held: the form and its panel go when the window closes, before the outcome arrives.
        const std::shared_ptr<AuthenticationPanel> held = player.form()->authenticationPanel().shared_from_this();
        const AuthenticationNotice& notice = held->notice();
        ASSERT_NE(notice.box(), nullptr);
        EXPECT_FALSE(notice.isShown()) << "progress still shown over the challenge the bank sent";
        input->type(sim->accessControlServer().expectedCode());
        input->keys("Return");
        if (bankGone) {
            const std::string inProgress = LanguageUtil::getLocalizedStringForKey("kLangPaymentInProcessKey");
            EXPECT_TRUE(runUntil([&] {
                return outcomes.total() > before ||
                       (drawn(*notice.box()) && drawn(*notice.spinner()) && notice.text()->text() == inProgress);
            })) << "no progress shown while the bank's answer is awaited";
            EXPECT_EQ(outcomes.total(), before) << "the payment ended with no progress shown";
            EXPECT_TRUE(gtk_widget_get_child_visible(page)) << "the page gave way to the progress";
            EXPECT_TRUE(drawn(*web));
            const std::string failure = LanguageUtil::getLocalizedErrorStringForKey("kError_MOB_999") + " (MOB_999)";
            EXPECT_TRUE(runUntil(
                [&] {
                    return outcomes.total() > before ||
                           (notice.text()->text() == failure && drawn(*notice.text()) && !drawn(*notice.spinner()));
                },
                30))
                << "nothing said of the failure";
            EXPECT_EQ(outcomes.total(), before) << "the payment ended before the person was told";
            EXPECT_TRUE(gtk_widget_get_child_visible(page)) << "the page gave way to the failure";
            // Its text is drawn: light strokes on the notice's dark box, over the page.
            const plat::display::Pixels shot = nextFrame(*window);
            const plat::ui::Rect said = plat::display::Display::drawnRect(*notice.text()).value_or(plat::ui::Rect{});
            EXPECT_GT(lightPixels(shot, said), 20) << "the failure's text is not drawn in " << show(said);
        }
        ASSERT_TRUE(runUntil([&] { return outcomes.total() > before; }, 30));
        EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
        if (bankGone) {
            ASSERT_EQ(outcomes.codes.size(), 1u);
            EXPECT_EQ(outcomes.codes.back(), "MOB_999");
            EXPECT_EQ(outcomes.details.back(), "Unexpected error in 3DS auth");
            EXPECT_EQ(outcomes.detailMessages.back(), "the bank's server did not answer");
            EXPECT_EQ(sim->processPaymentRequests().size(), 1u);
            continue;
        }
        ASSERT_EQ(outcomes.successes, 1) << (outcomes.codes.empty() ? ""
                                                                    : outcomes.codes[0] + " " + outcomes.details[0]);
        const plat::Any response = plat::parseJson(outcomes.answers[0]).value_or(plat::Any());
        const auto signedAnswer = plat::stringMember(response, "qx-answer");
        ASSERT_TRUE(signedAnswer);
        EXPECT_EQ(plat::stringMember(response, "qx-hash"), sim->sign(*signedAnswer));
        EXPECT_EQ(plat::stringMember(plat::parseJson(*signedAnswer).value_or(plat::Any()), "orderStatus"), "PAID");
        EXPECT_EQ(sim->processPaymentRequests().size(), 2u);
    }
    EXPECT_FALSE(holdsCardNumber(env->console().text())) << env->console().text();
    gtk_window_destroy(host);
}

}  // namespace
}  // namespace vemo::test

#endif
