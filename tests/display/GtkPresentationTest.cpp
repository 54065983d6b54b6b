// The payment's screens presented in GTK through the public C calls (vemo/vemo_gtk.h), as a host
// uses them: the window opens modal over the host's window, closing it ends the payment with
// "MOB_009", destroying the host's window ends it with one error and leaks nothing (leak-checked in
// a process of its own), the blocking call returns after the callback, a host without a display
// gets one error and its next call works, and a display lost under an open payment is reported to
// the host before the program ends.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo.h>
#include <vemo/vemo_gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/display/Display.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Gtk/CarriedStart.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/VemoInternal.h"
#include "tests/display/PresentationSupport.h"
#include "tests/display/ToolkitLog.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestCertificateAuthority.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

// The host as a real one is: no platform window of its own, only GTK windows.
class GtkPresentationTest : public ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        ToolkitLog::watch();
        ASSERT_TRUE(gtk_init_check()) << "no display: run under xvfb-run -a";  // the host starts GTK
        ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
        answer = answerFor(readDnaFixture("minimal.json"));
    }
    // However the payment ended, the toolkit had nothing to warn of.
    void TearDown() override {
        ScreenFixture::TearDown();
        EXPECT_EQ(ToolkitLog::take(), std::vector<std::string>{}) << "the toolkit's warnings of the library's doing";
    }
    // A host window, shown.
    GtkWindow* hostWindow() {
        auto* window = GTK_WINDOW(gtk_window_new());
        gtk_window_set_title(window, "shop");
        gtk_window_present(window);
        return window;
    }
    std::string answer;
    Outcomes outcomes;
    PaymentPlayer player{driver};
};

TEST_F(GtkPresentationTest, ThePaymentWindowIsModalOverTheHostsAndClosingItCancelsOnce) {
    GtkWindow* host = hostWindow();
    for (GtkWindow* parent : {host, static_cast<GtkWindow*>(nullptr)}) {  // given, then the active one
        const size_t before = outcomes.total();
        gtk_window_present(host);
        ASSERT_TRUE(runUntil([&] { return gtk_window_is_active(host); }));
        ASSERT_TRUE(vemo_gtk_process(parent, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
        ASSERT_TRUE(runUntil([&] { return !otherToplevels(host).empty(); }));
        GtkWindow* payment = otherToplevels(host).front();
        EXPECT_EQ(gtk_window_get_transient_for(payment), host);
        EXPECT_TRUE(gtk_window_get_modal(payment));
        EXPECT_TRUE(runUntil([&] { return player.form() != nullptr; }));  // the form, in that window

        gtk_window_close(payment);  // as the window manager does
        gtk_window_close(payment);  // a second request changes nothing
        ASSERT_TRUE(runUntil([&] { return outcomes.total() > before; }));
        EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
        ASSERT_EQ(outcomes.codes.size(), before + 1);
        EXPECT_EQ(outcomes.codes.back(), "MOB_009");
    }
    EXPECT_EQ(outcomes.successes, 0);
    gtk_window_destroy(host);
}

TEST_F(GtkPresentationTest, RealKeysReachTheFormInThePaymentWindowAndEscapeCancelsOnce) {
    GtkWindow* host = hostWindow();
    ASSERT_TRUE(vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    plat::ui::Window* window = plat::ui::Application::shared().keyWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runUntil([&] { return plat::display::Display::framesDrawn(*window) > 0; }));
    auto* cardNumber = driver.findAs<plat::ui::TextField>(AccessibilityIdentifiersConstant::cardNumberField);
    ASSERT_NE(cardNumber, nullptr);

    // A person clicks the card number and types it on the keyboard of the virtual display.
    XInput input(*window);
    ASSERT_TRUE(input.ready());
    input.click(*cardNumber);
    ASSERT_TRUE(runUntil([&] { return plat::ui::Responder::current() == cardNumber; }));
    input.type("4970100000000014");
    ASSERT_TRUE(runUntil([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 0014"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";

    // Escape closes the keyboard bar of the field that edits, then asks the window to close: the
    // payment ends once.
    for (int fields = 0; plat::ui::Responder::current() && fields < 5; ++fields) {
        const auto* editing = plat::ui::Responder::current();
        input.keys("Escape");
        ASSERT_TRUE(runUntil([&] { return plat::ui::Responder::current() != editing; }));
    }
    ASSERT_EQ(plat::ui::Responder::current(), nullptr);
    EXPECT_EQ(outcomes.total(), 0u);
    input.keys("Escape");
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_009"});
    EXPECT_FALSE(holdsCardNumber(env->console().text())) << env->console().text();
    for (const auto& client : env->errorReporting().clients())
        for (const auto& [event, extras] : client->eventsWithExtras()) EXPECT_FALSE(holdsCardNumber(event.message));
    gtk_window_destroy(host);
}

TEST_F(GtkPresentationTest, DestroyingTheHostWindowEndsThePaymentWithOneError) {
    GtkWindow* host = hostWindow();
    ASSERT_TRUE(vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    const std::weak_ptr<plat::Object> form = player.form()->shared_from_this();
    gtk_window_destroy(host);
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    EXPECT_TRUE(runUntil([&] { return otherToplevels(nullptr).empty(); }));  // the payment's window went too
    drain();
    EXPECT_TRUE(form.expired()) << "the payment's form outlived its payment";
    ASSERT_EQ(outcomes.codes, std::vector<std::string>{"MOB_999"});
    EXPECT_EQ(outcomes.details, std::vector<std::string>{"WINDOW_DESTROYED"});
    EXPECT_FALSE(outcomes.messages[0].empty());

    // The next payment opens in a window of its own (no host window left).
    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_EQ(otherToplevels(nullptr).size(), 1u);
    EXPECT_EQ(gtk_window_get_transient_for(otherToplevels(nullptr).front()), nullptr);
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 2; }));
    EXPECT_EQ(outcomes.codes.back(), "MOB_009");
}

// The next payment started between the hand-over of the payment before (none in process any more)
// and the teardown of that payment's window, a later block of the main queue. The window manager's
// close is reported by a block of the main queue, whose end queues the teardown: a block queued
// right after the close, run between the two, starts the next payment. The window torn down last
// leaves the new payment's close handler in place: closed by the window manager, the new payment
// ends with its own "MOB_009".
TEST_F(GtkPresentationTest, APaymentStartedBeforeTheLastOnesWindowWentKeepsItsCloseHandler) {
    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_EQ(otherToplevels(nullptr).size(), 1u);
    struct Next {
        GtkPresentationTest* test;
        GtkWindow* first;
        int turns = 0;  // blocks run while the first payment was still in process
        bool started = false;
        bool firstStillOpen = false;
        GtkWindow* nextsParent = nullptr;  // what the next payment's window opened over
        void startOnceHandedOver() {
            // Each turn goes to the back of the queue, behind what the close queued; bounded so
            // that a close that never ends the payment fails instead of spinning.
            if (isPaymentInProcess() && ++turns < 1000)
                return plat::MainQueue::async([this] { startOnceHandedOver(); });
            const std::vector<GtkWindow*> open = otherToplevels(nullptr);
            firstStillOpen = std::find(open.begin(), open.end(), first) != open.end();
            started = vemo_gtk_process(nullptr, test->answer.c_str(), onPaid, onFailed, &test->outcomes, nullptr);
            for (GtkWindow* window : otherToplevels(first))
                if (std::find(open.begin(), open.end(), window) == open.end())
                    nextsParent = gtk_window_get_transient_for(window);
        }
    } next{this, otherToplevels(nullptr).front()};
    gtk_window_close(next.first);  // the first payment ends ("MOB_009") from the block this queues
    plat::MainQueue::async([&next] { next.startOnceHandedOver(); });
    ASSERT_TRUE(runUntil([&] { return next.started && outcomes.total() == 1; }))
        << "started: " << next.started << ", turns: " << next.turns
        << ", outcomes: " << ::testing::PrintToString(outcomes.codes) << ::testing::PrintToString(outcomes.details);
    EXPECT_TRUE(next.firstStillOpen) << "the next payment started only once the first window had gone";
    // The first payment's window, still active, is not a host's: the next opens over none.
    EXPECT_EQ(next.nextsParent, nullptr);
    ASSERT_TRUE(runUntil([&] {
        const std::vector<GtkWindow*> open = otherToplevels(nullptr);
        return open.size() == 1 && open.front() != next.first && player.form() != nullptr;
    })) << "the next payment's window did not open alone";

    XInput windowManager(XInput::findWindow("^Payment$", getpid()));
    ASSERT_TRUE(windowManager.ready());
    windowManager.requestClose();
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 2; })) << "closing the next payment's window did nothing";
    EXPECT_EQ(outcomes.codes, (std::vector<std::string>{"MOB_009", "MOB_009"}));
    EXPECT_TRUE(runUntil([&] { return otherToplevels(nullptr).empty(); }));
}

TEST_F(GtkPresentationTest, CallsWhileAPaymentIsOpenAreIgnoredWithoutOpeningAWindow) {
    Outcomes ignored;
    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &ignored, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_TRUE(vemo_gtk_process_and_wait(nullptr, answer.c_str(), onPaid, onFailed, &ignored, nullptr));
    EXPECT_EQ(otherToplevels(nullptr).size(), 1u);
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 1; }));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_009"});
    EXPECT_EQ(ignored.total(), 0u);
}

TEST_F(GtkPresentationTest, AHostWindowOnAnotherDisplayGetsOneErrorAtOnceAndTheNextPaymentWorks) {
    // Another connection to the same server is another display for GTK.
    GdkDisplay* other = gdk_display_open(gdk_display_get_name(gdk_display_get_default()));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, gdk_display_get_default());
    auto* foreign = GTK_WINDOW(gtk_window_new());
    gtk_window_set_display(foreign, other);
    gtk_window_present(foreign);
    ASSERT_TRUE(vemo_gtk_process(foreign, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_999"});  // before the call returned
    EXPECT_EQ(outcomes.details, std::vector<std::string>{"OTHER_DISPLAY"});
    EXPECT_EQ(otherToplevels(foreign).size(), 0u);
    gtk_window_destroy(foreign);
    gdk_display_close(other);

    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_EQ(otherToplevels(nullptr).size(), 1u);
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 2; }));
    EXPECT_EQ(outcomes.codes.back(), "MOB_009");
}

// Calls from a worker thread while the host's loop runs on its own thread (the test's): the
// first of the process (the library has no main thread yet) makes the loop's thread the library's
// main thread, never the worker (the blocking call is refused there); every call is carried to
// that thread, opens its window transient for the host's, and ends on that thread.
TEST_F(GtkPresentationTest, ACallFromAnotherThreadIsCarriedToTheMainThread) {
    GtkWindow* host = hostWindow();
    ASSERT_TRUE(runUntil([&] { return gtk_window_is_active(host); }));
    plat::MainLoop::detach();  // as in a host before its first payment
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first call" : "a later call");
        const size_t before = outcomes.total();
        std::atomic<bool> called{false};
        std::string refusal;
        std::thread caller([&] {
            if (first) {
                vemo_error* error = nullptr;
                EXPECT_FALSE(vemo_gtk_process_and_wait(host, answer.c_str(), onPaid, onFailed, &outcomes, &error));
                refusal = error ? vemo_error_detail_code(error) : "";
                vemo_error_free(error);
            }
            EXPECT_TRUE(vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
            called = true;
        });
        const bool returned = runUntil([&] { return called.load(); });  // the host's loop runs meanwhile
        if (!returned) caller.detach();  // it hangs in the library: fail without waiting for it
        ASSERT_TRUE(returned) << "the worker's calls did not return";
        caller.join();
        EXPECT_EQ(refusal, first ? "LOOP_UNAVAILABLE" : "");
        ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
        EXPECT_TRUE(plat::MainQueue::isMainThread()) << "the library's main thread is not the loop's";
        ASSERT_EQ(otherToplevels(host).size(), 1u);
        EXPECT_EQ(gtk_window_get_transient_for(otherToplevels(host).front()), host);
        gtk_window_close(otherToplevels(host).front());
        ASSERT_TRUE(runUntil([&] { return outcomes.total() == before + 1; }));
        EXPECT_EQ(outcomes.codes.back(), "MOB_009");
        EXPECT_TRUE(runUntil([&] { return otherToplevels(host).empty(); }));
    }
    gtk_window_destroy(host);
}

// A call from another thread whose parent window the host destroys before the call reaches the
// main thread (the call holds it on the way): no window opens (none transient for a destroyed
// one), and the payment ends once with "WINDOW_DESTROYED"; the next payment works.
TEST_F(GtkPresentationTest, AParentDestroyedBeforeACallFromAnotherThreadArrivesEndsItOnce) {
    GtkWindow* host = hostWindow();
    std::thread caller(
        [&] { EXPECT_TRUE(vemo_gtk_process(host, answer.c_str(), onPaid, onFailed, &outcomes, nullptr)); });
    caller.join();
    gtk_window_destroy(host);  // before the main thread's loop ran the call
    guint opened = 0;
    const gulong watch = g_signal_connect(gtk_window_get_toplevels(), "items-changed",
                                          G_CALLBACK(+[](GListModel*, guint, guint, guint added, gpointer count) {
                                              *static_cast<guint*>(count) += added;
                                          }),
                                          &opened);
    ASSERT_TRUE(runUntil([&] { return outcomes.total() > 0; }));
    g_signal_handler_disconnect(gtk_window_get_toplevels(), watch);
    EXPECT_EQ(opened, 0u) << "a payment window opened for a destroyed parent";
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_999"});
    EXPECT_EQ(outcomes.details, std::vector<std::string>{"WINDOW_DESTROYED"});

    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr; }));
    ASSERT_EQ(otherToplevels(nullptr).size(), 1u);
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 2; }));
    EXPECT_EQ(outcomes.codes, (std::vector<std::string>{"MOB_999", "MOB_009"}));
}

// The loopback server's certificate is trusted by the web engine: a build without the engine has
// nothing to check it for.
#ifdef VEMO_TEST_WEB_ENGINE
// A server on 127.0.0.1 that accepts connections and never says a word (no TLS): it counts the
// connections and whether the peer closed the last one.
class SilentServer {
public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 4) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    int port() const { return port_; }
    int accepted() const { return accepted_; }
    bool closedByPeer() const { return closed_; }
    // Ends the connection from this side (the peer's handshake fails at once).
    void hangUp() { hangUp_ = true; }

private:
    void serve() {
        int connection = -1;
        while (!stop_) {
            pollfd ready{connection < 0 ? listener_ : connection, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) {
                if (connection >= 0 && hangUp_.exchange(false)) {
                    close(std::exchange(connection, -1));
                }
                continue;
            }
            if (connection < 0) {
                connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) ++accepted_, closed_ = false;
                continue;
            }
            char buffer[512];
            if (read(connection, buffer, sizeof buffer) <= 0) {  // what the peer sends is ignored
                closed_ = true;
                close(std::exchange(connection, -1));
            }
        }
        if (connection >= 0) close(connection);
    }
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false}, hangUp_{false}, closed_{false};
    std::atomic<int> accepted_{0};
};

// Trusting the loopback test server checks its certificate without holding the GTK thread: against
// a port that never speaks TLS, the payment's window opens and works while the check still waits
// on the server; the check that failed is remembered, not repeated by the next payment.
TEST_F(GtkPresentationTest, TheLoopbackServersCheckNeverHoldsTheLoopAndAFailureIsRemembered) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    TestCertificateAuthority authority;
    Vemo::useLoopbackTestServer(silent.port(), authority.certificatePem());

    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr && !otherToplevels(nullptr).empty(); }));
    ASSERT_TRUE(runUntil([&] { return silent.accepted() == 1; }));
    EXPECT_FALSE(silent.closedByPeer()) << "the payment's window waited for the check to end";

    silent.hangUp();
    const std::string failure = "the loopback test server's certificate was not trusted";
    ASSERT_TRUE(runUntil([&] { return env->console().text().find(failure) != std::string::npos; }));
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 1; }));

    ASSERT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    ASSERT_TRUE(runUntil([&] { return player.form() != nullptr && !otherToplevels(nullptr).empty(); }));
    gtk_window_close(otherToplevels(nullptr).front());
    ASSERT_TRUE(runUntil([&] { return outcomes.total() == 2; }));
    EXPECT_EQ(silent.accepted(), 1) << "the failed check was repeated";
    EXPECT_EQ(outcomes.codes, (std::vector<std::string>{"MOB_009", "MOB_009"}));
}
#endif

// A start carried to the main thread (a call from another thread) that fails: the host's error
// callback hears of it exactly once, on the main thread, whatever was thrown; a failure that is
// none of the library's is "MOB_999", its type logged and its message not.
TEST_F(GtkPresentationTest, ACarriedStartThatFailsCallsBackOnce) {
    struct Case {
        const char* name;
        std::function<void(const Vemo::ErrorCallback&)> start;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"a library error", [](const Vemo::ErrorCallback&) { throw VemoMobError(ErrorType::kPaymentCancelled); },
         "MOB_009"},
        {"a standard exception",
         [](const Vemo::ErrorCallback&) { throw std::runtime_error("the start saw 4970 1000"); }, "MOB_999"},
        {"an exception of no standard type", [](const Vemo::ErrorCallback&) { throw 4970; }, "MOB_999"},
        {"a failure after the start called back",
         [](const Vemo::ErrorCallback& onError) {
             onError(VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed), std::nullopt);
             throw std::runtime_error("late");
         },
         "MOB_999"},
        {"a host callback that throws",
         [](const Vemo::ErrorCallback& onError) {
             onError(VemoMobError(ErrorType::kPaymentCancelled), std::nullopt);  // throws: see below
         },
         "MOB_009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> codes;
        bool onMain = true;
        const bool hostThrows = std::string(c.name) == "a host callback that throws";
        Vemo::ErrorCallback onError = [&](const VemoError& error, const std::optional<VemoResponse>&) {
            codes.push_back(error.errorCode());
            onMain = onMain && plat::MainQueue::isMainThread();
            if (hostThrows) throw std::runtime_error("the host's own failure");
        };
        std::thread([&] { gtk::CarriedStart::post(c.start, onError); }).join();
        // A second start queued behind it: once it ran, the first has finished.
        bool after = false;
        std::thread([&] { gtk::CarriedStart::post([&](const Vemo::ErrorCallback&) { after = true; }, {}); }).join();
        ASSERT_TRUE(runUntil([&] { return after; })) << "the carried starts never ran";
        EXPECT_EQ(codes, std::vector<std::string>{c.code});
        EXPECT_TRUE(onMain) << "called back off the main thread";
    }
    const std::string console = env->console().text();
    EXPECT_NE(console.find("starting a payment carried to the main thread failed (std::runtime_error)"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("starting a payment carried to the main thread failed (int)"), std::string::npos) << console;
    EXPECT_EQ(console.find("4970"), std::string::npos) << "a message was logged: " << console;
}

TEST_F(GtkPresentationTest, TheBlockingCallReturnsOnceTheCallbackHasRun) {
    // Closes the payment's window as soon as the form shows in it.
    struct Closer {
        GtkPresentationTest* test;
        bool closed = false;
    } closer{this};
    const guint closing = g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
            auto* state = static_cast<Closer*>(data);
            if (!state->test->player.form()) return G_SOURCE_CONTINUE;
            gtk_window_close(otherToplevels(nullptr).front());
            state->closed = true;
            return G_SOURCE_REMOVE;
        },
        &closer);
    ASSERT_TRUE(vemo_gtk_process_and_wait(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr));
    EXPECT_EQ(outcomes.codes, std::vector<std::string>{"MOB_009"});
    EXPECT_TRUE(otherToplevels(nullptr).empty());
    if (!closer.closed) g_source_remove(closing);

    // Inside a running GLib loop the blocking call refuses, and starts nothing.
    struct Nested {
        GtkPresentationTest* test;
        bool called = false;
        bool accepted = true;
        std::string detail;
    } nested{this, false, true, ""};
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto* n = static_cast<Nested*>(data);
            vemo_error* error = nullptr;
            n->accepted = vemo_gtk_process_and_wait(nullptr, n->test->answer.c_str(), onPaid, onFailed,
                                                    &n->test->outcomes, &error);
            n->detail = vemo_error_detail_code(error);
            vemo_error_free(error);
            n->called = true;
            return G_SOURCE_REMOVE;
        },
        &nested);
    ASSERT_TRUE(runUntil([&] { return nested.called; }));
    EXPECT_FALSE(nested.accepted);
    EXPECT_EQ(nested.detail, "LOOP_UNAVAILABLE");
    EXPECT_EQ(outcomes.total(), 1u);
}

// A host with no display: its payment ends in one error callback that says why, and once a display
// is there its next call opens the payment's window. In a child process, so that GTK starts there
// first without a display.
TEST(GtkPresentationWithoutDisplay, OneErrorWithItsReasonThenTheNextCallOpensTheWindow) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under xvfb-run -a";
    const std::string displayName = display;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // GTK already runs in this program (other tests ran first): the child starts afresh.
        if (gdk_display_get_default()) {
            execl("/proc/self/exe", "test_display", "--gtest_filter=GtkPresentationWithoutDisplay.*",
                  static_cast<char*>(nullptr));
            _exit(99);
        }
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        int failures = 0;
        const auto check = [&failures](bool ok, const char* what) {
            if (ok) return;
            ++failures;
            fprintf(stderr, "failed in the child: %s\n", what);
        };
        {
            plat::TestEnv env;
            const std::string answer = answerFor(readDnaFixture("minimal.json"));
            Outcomes outcomes;
            check(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr), "initialize");
            check(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr), "accepted");
            check(outcomes.codes == std::vector<std::string>{"MOB_999"}, "one MOB_999");
            check(outcomes.details == std::vector<std::string>{"NO_DISPLAY"}, "NO_DISPLAY");
            check(!outcomes.messages.empty() && !outcomes.messages[0].empty(), "a message");

            setenv("DISPLAY", displayName.c_str(), 1);
            check(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &outcomes, nullptr), "next accepted");
            check(runUntil([&] { return !otherToplevels(nullptr).empty(); }), "the window opens");
            if (!otherToplevels(nullptr).empty()) gtk_window_close(otherToplevels(nullptr).front());
            check(runUntil([&] { return outcomes.total() == 2; }), "second callback");
            check(outcomes.codes.size() == 2 && outcomes.codes.back() == "MOB_009", "MOB_009");
        }
        _exit(failures == 0 ? 0 : 10 + failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended abnormally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed in the child: " << (WEXITSTATUS(status) - 10);
}

#if defined(__SANITIZE_ADDRESS__)
// The host window destroyed mid-payment, leak-checked: that test runs again in a process of its own
// whose leak check is on (ToolkitLeaks.cpp), with suppressions that name only a library that never
// calls back into ours (toolkit-leaks.supp: fontconfig), so whatever the library, the platform and
// the toolkit allocate on their behalf is checked. Stacks are unwound from debug information (the
// system libraries are built without frame pointers) and GLib allocates with malloc, not its slabs.
TEST(GtkPresentationLeaks, DestroyingTheHostWindowMidPaymentLeaksNothing) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("vemo-leak-check-" + std::to_string(::getpid()) + ".log")).string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) _exit(98);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("VEMO_LEAK_CHECK", "1", 1);
        const std::string lsan = std::string("suppressions=") + VEMO_SOURCE_DIR +
                                 "/tests/display/toolkit-leaks.supp:fast_unwind_on_malloc=0:print_suppressions=0";
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=1:strict_string_checks=1", 1);
        // GLib's own slab allocator would keep leaked toolkit objects out of the check's sight.
        setenv("G_SLICE", "always-malloc", 1);
        execl("/proc/self/exe", "test_display",
              "--gtest_filter=GtkPresentationTest.DestroyingTheHostWindowEndsThePaymentWithOneError",
              static_cast<char*>(nullptr));
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}
#endif

// Reads from `fd` until `done` holds for what was read, the writer closes it (`closed` set), or
// `seconds` pass without a byte (a child that hangs fails the test instead of holding it).
std::string readUntil(int fd, const std::function<bool(const std::string&)>& done, bool* closed = nullptr,
                      int seconds = 30) {
    std::string text;
    while (!done(text)) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, seconds * 1000) <= 0) break;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (closed) *closed = got == 0;
            break;
        }
        text.append(buffer, size_t(got));
    }
    return text;
}

// The child's side: a payment open on the display the test started, its callbacks written to `fd`
// as "code detail message" lines, "open" once its window shows; then the loop runs until the
// display goes.
[[noreturn]] void payUntilTheDisplayGoes(int fd) {
    plat::TestEnv env;
    const std::string answer = answerFor(readDnaFixture("minimal.json"));
    const auto report = [](const vemo_error* error, const vemo_response*, void* user) {
        const std::string line = std::string(vemo_error_code(error)) + " " + vemo_error_detail_code(error) + " " +
                                 vemo_error_message(error) + "\n";
        (void)!write(*static_cast<int*>(user), line.data(), line.size());
    };
    const auto paid = [](const vemo_response*, void* user) { (void)!write(*static_cast<int*>(user), "paid\n", 5); };
    // The window's showing is waited for; the bound only catches a hang (a busy machine takes many
    // seconds to start this program and the toolkit).
    if (!vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr) ||
        !vemo_gtk_process(nullptr, answer.c_str(), paid, report, &fd, nullptr) ||
        !runUntil([] { return !otherToplevels(nullptr).empty(); }, 300))
        _exit(90);
    (void)!write(fd, "open\n", 5);
    for (;;) g_main_context_iteration(nullptr, TRUE);
}

// A display server that goes away while a payment is open: the toolkit ends the program, and the
// host's error callback has heard of it first, once. The child runs on a display server of its
// own, which the test stops.
TEST(GtkPresentationDisplayLost, TheHostHearsOfItOnceBeforeTheProgramEnds) {
    if (const char* fd = std::getenv("VEMO_TEST_REPORT_FD")) payUntilTheDisplayGoes(std::atoi(fd));

    int displayPipe[2];
    ASSERT_EQ(pipe2(displayPipe, O_CLOEXEC), 0);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        const std::string fd = std::to_string(dup(displayPipe[1]));  // inherited: no close-on-exec
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(displayPipe[1]);
    const std::string number =
        readUntil(displayPipe[0], [](const std::string& text) { return text.find('\n') != std::string::npos; });
    close(displayPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";

    int reportPipe[2];
    ASSERT_EQ(pipe2(reportPipe, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
        setenv("VEMO_TEST_REPORT_FD", std::to_string(dup(reportPipe[1])).c_str(), 1);
        // A sanitizer's report must not pass for the toolkit's own exit status (1).
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* options = std::getenv(name);
            setenv(name, (std::string(options ? options : "") + ":exitcode=86").c_str(), 1);
        }
        execl("/proc/self/exe", "test_display", "--gtest_filter=GtkPresentationDisplayLost.*",
              static_cast<char*>(nullptr));
        _exit(99);
    }
    close(reportPipe[1]);
    // Until the child says its window is open, or ends; the bound only catches a hang (starting the
    // child on a busy machine took over 30 s).
    std::string report = readUntil(
        reportPipe[0], [](const std::string& text) { return text.find("open\n") != std::string::npos; }, nullptr, 600);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    bool ended = false;
    report += readUntil(
        reportPipe[0], [](const std::string&) { return false; }, &ended, 600);  // until the child ends
    close(reportPipe[0]);
    if (!ended) kill(child, SIGKILL);  // it hangs: fail, do not wait
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    ASSERT_EQ(report.rfind("open\n", 0), 0u) << "the payment did not open: " << report;
    const std::string after = report.substr(5);
    EXPECT_EQ(after.rfind("MOB_999 DISPLAY_LOST ", 0), 0u) << after;
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1) << "one callback: " << after;
    EXPECT_GT(after.size(), std::string("MOB_999 DISPLAY_LOST \n").size()) << "a message";
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the toolkit's exit, not a crash";
}

}  // namespace
}  // namespace vemo::test
