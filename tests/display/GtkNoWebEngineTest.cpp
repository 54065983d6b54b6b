// 3-D Secure asked for in the payment's window while no web engine can show the bank's page: with
// the engine built, a host's own engine that cannot start; in a build without it, the library's
// stand-in. A person pays by real clicks; the payment ends at once with the 3-D Secure failure and
// its reason, once, and its window closes.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "sdk/Gtk/PageEngine.h"
#include "tests/display/GtkPaymentFixture.h"
#include "tests/support/EngineThatCannotStart.h"

namespace vemo::test {
namespace {

class GtkNoWebEngineTest : public GtkPaymentFixture {};

TEST_F(GtkNoWebEngineTest, APaymentAskedFor3DSecureEndsAtOnceWithTheReasonAndItsWindowCloses) {
#ifdef VEMO_TEST_WEB_ENGINE
    const std::string reason = "the host's web engine cannot start";
    env->env().webEngine = std::make_shared<EngineThatCannotStart>(reason);
#else
    const std::string reason = gtk::PageEngine::kNoEngineBuilt;
#endif
    GtkWindow* host = GTK_WINDOW(gtk_window_new());
    gtk_window_present(host);
    ASSERT_NE(payInItsWindow(host, {sim::SimOutcome::authentication(), sim::SimOutcome::paid()}), nullptr);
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
