// The engine's widget for a web view, as a display uses it: a GTK widget of its own per view, in no
// window until placed, and once shown in a window the page's viewport takes the web view's size.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/TestEnv.h"
#include "platform/web/WebView.h"
#include "tests/webengine/SharedEngine.h"

namespace vemo::test {
namespace {

using plat::web::WebView;

// The page's answer to `script`, asked again until it equals `expected` or 20 s of real time pass.
std::optional<std::string> askUntil(WebView& view, const std::string& script, const std::string& expected) {
    std::optional<std::string> last;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last != expected && std::chrono::steady_clock::now() < deadline) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (auto answer = scriptAnswer(view, script, left)) last = answer;
    }
    return last;
}

TEST(NativeView, EachViewHasItsOwnWidgetThatShowsThePageAtTheViewsSize) {
    plat::TestEnv env;
    env.env().clock = std::make_shared<plat::SystemClock>();
    std::string failure;
    auto engine = sharedWebEngine(failure);
    ASSERT_TRUE(engine) << failure;
    EXPECT_EQ(WebView::make(plat::ui::Rect(0, 0, 320, 200))->nativeView(), nullptr) << "a view without the engine";

    env.env().webEngine = engine;
    auto view = WebView::make(plat::ui::Rect(0, 0, 320, 200));
    auto other = WebView::make(plat::ui::Rect(0, 0, 320, 200));
    auto* widget = static_cast<GtkWidget*>(view->nativeView());
    ASSERT_TRUE(widget && GTK_IS_WIDGET(widget));
    EXPECT_NE(other->nativeView(), view->nativeView());
    EXPECT_EQ(gtk_widget_get_parent(widget), nullptr);

    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), widget);
    gtk_window_present(GTK_WINDOW(window));
    view->loadHTMLString("<!DOCTYPE html><body></body>", std::nullopt);
    EXPECT_EQ(askUntil(*view, "innerWidth + 'x' + innerHeight", "320x200"), "320x200");
    gtk_window_destroy(GTK_WINDOW(window));
    env.drain();
}

}  // namespace
}  // namespace vemo::test
