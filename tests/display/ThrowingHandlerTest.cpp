// Code of the application or the library that throws while the toolkit's loop runs it (a text
// field's delegate during real typing, an alert action's handler chosen in the dialog, an idle, a
// timeout or an asynchronous call's completion): the failure stops at the display's guard, is
// logged by the exception's type alone (never its message, which may carry what was typed), and
// the loop runs on: the next key, the next dialog and the next callback work.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/LoopSource.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/FieldWindowFixture.h"
#include "tests/display/PresentationSupport.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;

// What a delegate throws: its message carries what was typed.
struct TypedValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses to answer (throws) while `throwing`, else lets every edit through.
class ThrowingDelegate : public TextFieldDelegate {
public:
    bool shouldChangeCharacters(TextField&, Utf16Range, const std::string& replacement) override {
        ++asked;
        if (throwing) throw TypedValueError("the delegate saw 4970" + replacement);
        return true;
    }
    bool throwing = true;
    int asked = 0;
};

class ThrowingHandlerTest : public FieldWindowFixture {
protected:
    void addViews(View& root) override {
        field_ = TextField::make({20, 40, 335, 44});
        field_->setDelegate(delegate_);
        root.addSubview(field_);
    }
    std::string console() { return env_.console().text(); }
    // The visible dialog over the window, or null.
    GtkWindow* dialog() {
        for (GtkWindow* other : otherToplevels(gtkWindow_))
            if (gtk_window_get_transient_for(other) == gtkWindow_ && gtk_widget_get_mapped(GTK_WIDGET(other)))
                return other;
        return nullptr;
    }
    // Presents an alert with one action, `handler`, and clicks its button.
    void chooseInDialog(AlertAction::Handler handler) {
        auto alert = AlertController::make("Card", "Pay now?");
        alert->addAction(AlertAction::make("Go", AlertActionStyle::default_, std::move(handler)));
        root_->present(alert, false);
        env_.drain();
        GtkWindow* shown = nullptr;
        ASSERT_TRUE(settle([&] { return (shown = dialog()) != nullptr; })) << "no dialog opened";
        GtkWidget* button = nullptr;
        for (GtkWidget* w : widgetsUnder(GTK_WIDGET(shown), [](GtkWidget* w) { return GTK_IS_BUTTON(w); })) button = w;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(XInput::clickWidget(button));
        ASSERT_TRUE(settle([&] { return root_->presentedViewController() == nullptr && !dialog(); }))
            << "the dialog stayed";
    }

    Ref<TextField> field_;
    std::shared_ptr<ThrowingDelegate> delegate_ = std::make_shared<ThrowingDelegate>();
};

TEST_F(ThrowingHandlerTest, ADelegateThrowingWhileAPersonTypesIsLoggedByTypeAndTheNextKeyWorks) {
    const Rect rect = placed(*field_);
    input_->click({rect.midX(), rect.midY()});
    ASSERT_TRUE(settle([&] { return field_->isFirstResponder(); })) << "the click did not focus the field";
    input_->type("1");
    ASSERT_TRUE(settle([&] { return delegate_->asked > 0; })) << "the key never reached the field";
    const std::string logged = "Display: typing failed (vemo::test::(anonymous namespace)::TypedValueError); dropped";
    ASSERT_TRUE(settle([&] { return console().find(logged) != std::string::npos; })) << console();
    EXPECT_EQ(console().find("4970"), std::string::npos) << "the exception's message was logged: " << console();
    EXPECT_EQ(field_->textOrEmpty(), "") << "a refused edit was applied";

    // The loop and the field's widget carry on: the next key is typed as any other.
    delegate_->throwing = false;
    input_->type("2");
    ASSERT_TRUE(settle([&] { return field_->textOrEmpty() == "2"; }))
        << "the field shows \"" << field_->textOrEmpty() << "\"";
    EXPECT_TRUE(drawNextFrame(*window_));
}

TEST_F(ThrowingHandlerTest, AnAlertActionThrowingIsLoggedByTypeAndTheNextDialogWorks) {
    chooseInDialog([](AlertAction&) { throw TypedValueError("the payer typed 4970"); });
    const std::string logged =
        "Display: an alert's action failed (vemo::test::(anonymous namespace)::TypedValueError); dropped";
    ASSERT_TRUE(settle([&] { return console().find(logged) != std::string::npos; })) << console();
    EXPECT_EQ(console().find("4970"), std::string::npos) << "the exception's message was logged: " << console();

    int chosen = 0;
    chooseInDialog([&](AlertAction&) { ++chosen; });
    EXPECT_TRUE(settle([&] { return chosen == 1; })) << "the next dialog's action did not run";
}

// Each way GLib's loop runs library code besides a signal, given a body that throws: added through
// the loop guard (LoopSource.h) as the library adds it. An idle or a timeout asks to run again.
struct LoopCallbackCase {
    const char* where;
    std::function<void(std::function<void()> body)> add;
};

TEST(LoopSourceGuard, AThrowingIdleTimeoutOrCompletionIsLoggedByTypeDroppedAndTheLoopRunsOn) {
    plat::TestEnv env;
    ASSERT_TRUE(startDisplayOrFail());
    using namespace plat::display;
    const LoopCallbackCase cases[] = {
        {"an idle", [](auto body) { addIdle("an idle", [body] { return body(), true; }); }},
        {"a timeout", [](auto body) { addTimeout("a timeout", 1, [body] { return body(), true; }); }},
        {"a completion",
         [](auto body) {
             GFile* file = g_file_new_for_path("/");
             g_file_query_info_async(file, G_FILE_ATTRIBUTE_STANDARD_TYPE, G_FILE_QUERY_INFO_NONE, G_PRIORITY_DEFAULT,
                                     nullptr, guardedReady,
                                     completion("a completion", [body](GObject*, GAsyncResult*) { body(); }));
             g_object_unref(file);
         }},
    };
    // Turns GLib's loop until `done`, or until a bound that only catches a hang.
    const auto turnUntil = [](const std::function<bool()>& done) {
        bool hung = false;
        const guint bound = g_timeout_add_seconds(
            30, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &hung);
        while (!done() && !hung) g_main_context_iteration(nullptr, TRUE);
        if (!hung) g_source_remove(bound);
        return !hung;
    };
    for (const LoopCallbackCase& c : cases) {
        SCOPED_TRACE(c.where);
        int runs = 0;
        auto captured = std::make_shared<int>(0);  // what the callback holds, released with it
        c.add([&runs, captured] {
            ++runs;
            throw TypedValueError("the payer typed 4970");
        });
        ASSERT_TRUE(turnUntil([&] { return runs > 0; })) << "the callback never ran";
        const std::string logged = std::string("Display: ") + c.where +
                                   " failed (vemo::test::(anonymous namespace)::TypedValueError); dropped";
        EXPECT_NE(env.console().text().find(logged), std::string::npos) << env.console().text();
        // Dropped: not run again, and released with what it held.
        EXPECT_EQ(captured.use_count(), 1) << "the throwing callback is still held by the loop";

        // The loop runs on: the next callback runs, the dropped one does not.
        bool next = false;
        addIdle("the next callback", [&next] { return next = true, false; });
        EXPECT_TRUE(turnUntil([&] { return next; })) << "the loop stopped after the throw";
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(env.console().text().find("4970"), std::string::npos) << "an exception's message was logged";
}

}  // namespace
}  // namespace vemo::test
