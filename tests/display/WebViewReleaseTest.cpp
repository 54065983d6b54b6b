// A web view's page widget goes with its web view: the display lets go of it when the view leaves
// the window, the engine on its next idle turn, and then nothing keeps it, also when it held the
// window's keyboard focus (the display gives it the focus when it first shows, as a 3-D Secure
// page has it when the payment ends).

#ifdef VEMO_TEST_WEB_ENGINE

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Display.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "platform/webkit/WebKitEngine.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/PassWait.h"

namespace vemo::test {
namespace {

// Whether `widget` or a widget inside it has its window's keyboard focus.
bool holdsFocus(GtkWidget* widget) {
    GtkRoot* root = gtk_widget_get_root(widget);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

TEST(WebViewRelease, TheFocusedPageWidgetIsFinalizedOnceItsViewIsGone) {
    plat::testing::resetProcessState();
    plat::TestEnv env;
    env.env().clock = std::make_shared<plat::SystemClock>();
    DisplayScope display;
    ASSERT_TRUE(display.started());
    env.env().webEngine = plat::web::WebKitEngineFactory::start();
    auto window = plat::ui::Window::make({0, 0, 400, 300});
    auto web = plat::web::WebView::make({0, 0, 400, 300});
    window->addSubview(web);
    window->makeKeyAndVisible();
    web->loadHTMLString("<!DOCTYPE html><body><p>The bank's page</p></body>", std::nullopt);
    auto* widget = static_cast<GtkWidget*>(web->nativeView());
    ASSERT_TRUE(widget);
    ASSERT_TRUE(afterDisplayPass([&] { return gtk_widget_get_mapped(widget) && holdsFocus(widget); }))
        << "the page never showed with the focus";
    // Its process up and the page loaded, as the bank's page is when the payment ends (a process
    // still starting as the test program ends would find the display gone).
    auto loaded = std::make_shared<bool>(false), asked = std::make_shared<bool>(false);
    ASSERT_TRUE(settle([&] {
        if (!*asked) {
            *asked = true;
            web->evaluateJavaScript("document.readyState", [loaded, asked](std::optional<plat::Any> state, auto) {
                *loaded = state && state->asString() == std::optional<std::string>("complete");
                *asked = false;
            });
        }
        return *loaded;
    })) << "the page never loaded";

    // As the 3-D Secure panel does on success: the page is hidden, then its view goes.
    web->setHidden(true);
    ASSERT_TRUE(afterDisplayPass([&] { return !gtk_widget_get_mapped(widget); }));
    EXPECT_FALSE(holdsFocus(widget)) << "the hidden page still takes the keys";
    GWeakRef page;
    g_weak_ref_init(&page, widget);
    web->removeFromSuperview();
    web.reset();
    const bool finalized = afterDisplayPass([&] {
        gpointer alive = g_weak_ref_get(&page);
        if (alive) g_object_unref(alive);
        return alive == nullptr;
    });
    g_weak_ref_clear(&page);
    EXPECT_TRUE(finalized) << "the page widget outlived its web view, its engine and the display's hold";
    window.reset();
    env.drain();
}

}  // namespace
}  // namespace vemo::test

#endif
