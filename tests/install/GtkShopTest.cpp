// A person pays through the C hosts as built against the installed library: the GTK shop example
// (its own window and loop) and c-pay (a plain C program with no loop, paying through the blocking
// call). Real X input (XTest) on the virtual display, the payment-server simulator on loopback HTTPS
// in this process (the host trusts its authority for 127.0.0.1 through the library's test-server
// call), 3-D Secure answered in the bank's page inside the payment's window, the outcome and the
// signed answer printed by the host. Where to click is learnt first from the same form shown in
// this process at the payment window's size, played by the same X input; the host's payment window
// is then played step by step, each click once it shows what this process's did at that place.
// Needs: VEMO_GTK_SHOP and VEMO_C_PAY (the installed hosts, built by the install check), a display
// (xvfb-run -a).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <vemo/vemo.h>
#include <vemo/vemo_gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonMembers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/CardNumberMasking.h"
#include "tests/display/PresentationSupport.h"
#include "tests/display/ToolkitLog.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/display/WindowPlayer.h"
#include "tests/support/display/XInput.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

// Last: the X headers define macros (Bool, None, Status) that clash with the platform's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>
extern "C" {
#include <xdo.h>
}

namespace vemo::test {
namespace {

using plat::ui::Point;
using Clock = std::chrono::steady_clock;

constexpr const char* kCard = "4970100000000014";

using Pixels = std::vector<unsigned long>;

// One step a person takes: a click at a point of the payment window (first waiting until the
// window shows there what it showed in this process), text typed, or keys pressed.
struct Step {
    WindowPlayer::Input input;
    Pixels seen;  // the pixels around a click's point before the click
};

// The colours of a 3 by 3 grid of pixels around `point` of X window `window`.
Pixels pixelsAround(Display* display, unsigned long window, Point point) {
    Pixels pixels;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return pixels;
    for (int dy = -6; dy <= 6; dy += 6)
        for (int dx = -6; dx <= 6; dx += 6) {
            const int x = std::clamp(int(point.x) + dx, 0, attributes.width - 1);
            const int y = std::clamp(int(point.y) + dy, 0, attributes.height - 1);
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            pixels.push_back(image ? XGetPixel(image, 0, 0) : ~0ul);
            if (image) XDestroyImage(image);
        }
    return pixels;
}

// How many of the pixels look alike (each colour channel within 64: a window drawn inactive tints
// its text a little differently).
size_t sameCount(const Pixels& a, const Pixels& b) {
    size_t same = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        bool alike = true;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int x = int((a[i] >> shift) & 0xff), y = int((b[i] >> shift) & 0xff);
            alike = alike && std::abs(x - y) <= 64;
        }
        same += alike;
    }
    return same;
}

// When the test fails, what the host printed, this process's library log and the simulator's
// request log (method and path; card numbers masked everywhere) are kept in a file of the build
// tree (the test's working directory) that the failure names: a failure seen on a loaded machine
// may not come back when the test runs alone.
class KeptOnFailure {
public:
    KeptOnFailure(std::string name, const ChildProcess& host, const sim::PaymentServerSimulator& simulator,
                  std::function<std::string()> libraryLog)
        : name_(std::move(name)), host_(host), simulator_(simulator), libraryLog_(std::move(libraryLog)) {}
    ~KeptOnFailure() {
        if (!::testing::Test::HasFailure()) return;
        const std::filesystem::path path =
            std::filesystem::current_path() / (name_ + "-failed-" + std::to_string(getpid()) + ".log");
        std::ofstream out(path);
        out << "== what " << name_ << " printed\n"
            << maskCardNumbers(host_.output()) << "\n== this process's library log\n"
            << maskCardNumbers(libraryLog_()) << "\n== the simulator's requests\n";
        for (const auto& request : simulator_.requests()) out << request.method << ' ' << request.path << '\n';
        ADD_FAILURE() << "the host's output, the library's log and the simulator's requests are kept in "
                      << path.string();
    }
    KeptOnFailure(const KeptOnFailure&) = delete;
    KeptOnFailure& operator=(const KeptOnFailure&) = delete;

private:
    std::string name_;
    const ChildProcess& host_;
    const sim::PaymentServerSimulator& simulator_;
    std::function<std::string()> libraryLog_;
};

class InstalledHostTest : public ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        ToolkitLog::watch();
        ASSERT_TRUE(gtk_init_check()) << "no display: run under xvfb-run -a";
        env->env().clock = std::make_shared<plat::SystemClock>();  // the fields' timers run as in the shop
        ASSERT_TRUE(vemo_initialize(kFlowPublicKey.c_str(), nullptr, nullptr));
        dir = std::filesystem::temp_directory_path() / ("vemo-shop-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        ScreenFixture::TearDown();
        EXPECT_EQ(ToolkitLog::take(), std::vector<std::string>{}) << "the toolkit's warnings of the library's doing";
    }

    // Plays the card form shown here by real X input, as the shop will be played, and records the
    // steps. The form is the one of `answer`, in a window of the shop's payment window's size.
    std::vector<Step> learnSteps(const std::string& answer) {
        std::vector<Step> steps;
        Outcomes ended;
        EXPECT_TRUE(vemo_gtk_process(nullptr, answer.c_str(), onPaid, onFailed, &ended, nullptr));
        WindowPlayer person(driver);
        EXPECT_TRUE(person.awaitForm());
        plat::ui::Window* window = plat::ui::Application::shared().keyWindow();
        if (!window || !person.form().form()) return steps;
        auto* gtkWindow = static_cast<GtkWindow*>(plat::display::Display::nativeWindow(*window));
        const unsigned long xid = gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(gtkWindow)));
        learntSize = window->frame().size;
        Display* display = XOpenDisplay(nullptr);
        // Each click is recorded with what the window shows around its point just before it: the
        // window's next frame, drawn after the loop's display pass (a frame is asked for, as what the
        // last input changed may be on the screen already).
        const auto settle = [&] {
            const auto frames = plat::display::Display::framesDrawn(*window);
            gtk_widget_queue_draw(gtk_window_get_child(gtkWindow));
            EXPECT_TRUE(runUntil([&] { return plat::display::Display::framesDrawn(*window) > frames; }))
                << "the window drew no frame";
            XSync(display, False);
        };
        person.setInputObserver([&](const WindowPlayer::Input& input) {
            if (input.kind == WindowPlayer::Input::Click) settle();
            steps.push_back(
                {input, input.kind == WindowPlayer::Input::Click ? pixelsAround(display, xid, input.point) : Pixels{}});
        });

        // The card number key by key; the expiry by clicks on its keyboard at the window's bottom:
        // December, next year; the security code, its field reached by itself or by Tab.
        const auto today =
            std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        EXPECT_TRUE(person.typeCardNumber(kCard)) << driver.dump(*window);
        EXPECT_TRUE(person.chooseExpiry(12, int(today.year()) + 1)) << driver.dump(*window);
        EXPECT_TRUE(person.typeSecurityCode("123")) << driver.dump(*window);

        // Pay is recorded here and clicked in the shop alone.
        auto* pay = driver.findAs<plat::ui::Button>(AccessibilityIdentifiersConstant::payBtn);
        const auto drawn = pay ? plat::display::Display::drawnRect(*pay) : std::nullopt;
        EXPECT_TRUE(drawn);
        if (drawn) {
            settle();
            const Point center{drawn->midX(), drawn->midY()};
            steps.push_back({{WindowPlayer::Input::Click, center, ""}, pixelsAround(display, xid, center)});
        }
        XCloseDisplay(display);

        gtk_window_close(gtkWindow);
        EXPECT_TRUE(runUntil([&] { return ended.total() == 1; }));
        EXPECT_FALSE(holdsCardNumber(env->console().text()));
        return steps;
    }

    // The path of an installed host named by environment variable `variable`.
    static std::string installedHost(const char* variable) {
        const char* path = std::getenv(variable);
        EXPECT_TRUE(path && std::filesystem::exists(path)) << variable << ": the install check builds the host";
        return path ? path : "";
    }

    // Learns the steps on a payment of `simulator`, then scripts its next payment (a challenge,
    // then paid) and writes its createPayment answer and the simulator's authority to files: the
    // command line that starts the installed host named by `hostVariable` on that payment.
    std::vector<std::string> preparePayment(const char* hostVariable, sim::PaymentServerSimulator& simulator) {
        const std::string host = installedHost(hostVariable);
        const std::string dna = readDnaFixture("minimal.json");
        learnt = learnSteps(simulator.createPayment(dna));
        EXPECT_FALSE(learnt.empty());

        const std::string answer = simulator.createPayment(dna);
        const std::string formToken = *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
        simulator.script(formToken,
                         {sim::SimOutcome::authentication("ecsPaymentId", "host-payment"), sim::SimOutcome::paid()});
        std::ofstream((dir / "answer.json").string()) << answer;
        std::ofstream((dir / "authority.pem").string()) << simulator.certificateAuthorityPem();

        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the toolkit keeps memory until exit
        setenv("LANG", "C.UTF-8", 1);  // the form's texts in English, as here
        unsetenv("LANGUAGE");
        return {host,
                "--answer",
                (dir / "answer.json").string(),
                "--test-server",
                std::to_string(simulator.port()),
                "--test-authority",
                (dir / "authority.pem").string()};
    }

    // Plays the learnt steps in `host`'s payment window, answers the bank's challenge there, and
    // checks what the host, which prints its lines as "<name>: ...", says: paid, with the
    // simulator's signed answer for this payment, and no card number in any line.
    void payInHostsWindow(ChildProcess& host, const std::string& name, sim::PaymentServerSimulator& simulator) {
        xdo_t* xdo = xdo_new(nullptr);
        ASSERT_NE(xdo, nullptr);
        const std::unique_ptr<xdo_t, void (*)(xdo_t*)> releaseXdo(xdo, xdo_free);
        unsigned long paymentWindow = 0;
        ASSERT_TRUE(
            host.waitFor([&] { return (paymentWindow = XInput::findWindow("^Payment$", host.pid())) != 0; }, 30))
            << host.output();
        unsigned int width = 0, height = 0;
        xdo_get_window_size(xdo, paymentWindow, &width, &height);
        ASSERT_EQ(width, unsigned(learntSize.width));
        ASSERT_EQ(height, unsigned(learntSize.height));
        XInput input(paymentWindow);
        Clock::time_point payClicked;
        for (size_t i = 0; i < learnt.size(); ++i) {
            const WindowPlayer::Input& step = learnt[i].input;
            if (step.kind == WindowPlayer::Input::Type) {
                input.type(step.text);
            } else if (step.kind == WindowPlayer::Input::Keys) {
                input.keys(step.text);
            } else {
                // The host's window shows there what this process's did before the same click.
                EXPECT_TRUE(host.waitFor(
                    [&] { return sameCount(pixelsAround(xdo->xdpy, paymentWindow, step.point), learnt[i].seen) >= 7; },
                    20))
                    << "step " << i << ": the payment window does not show what is expected at (" << step.point.x
                    << ", " << step.point.y << ")";
                if (i + 1 == learnt.size()) payClicked = Clock::now();
                input.click(step.point);
            }
        }

        // The bank's page shows in the middle of the payment's window: a click there puts the keys
        // in its code field (again while the page is still loading), then the code and Enter.
        auto& acs = simulator.accessControlServer();
        const auto challenged = [&] {
            for (const auto& request : simulator.requests())
                if (request.path == "/acs/challenge") return true;
            return false;
        };
        ASSERT_TRUE(host.waitFor(challenged, 60)) << "no challenge page was asked for\n" << host.output();
        // The page reports its field focused when it loads, which does not yet mean the window gave
        // the page the keys: each try clicks in it first, and tries again when no answer reached
        // the bank (the keys went elsewhere, on a loaded machine).
        for (int tries = 0; tries < 5 && acs.answers() == 0; ++tries) {
            const int focused = acs.codeFieldFocusReports();
            for (int clicks = 0; clicks < 3 && acs.codeFieldFocusReports() == focused; ++clicks) {
                input.click({learntSize.width / 2, learntSize.height / 2});
                host.waitFor([&] { return acs.codeFieldFocusReports() > focused; }, 1);
            }
            input.keys("ctrl+a");
            input.type(acs.expectedCode());
            input.keys("Return");
            host.waitFor([&] { return acs.answers() > 0; }, 10);
        }
        ASSERT_GT(acs.answers(), 0) << "the code never reached the bank's page\n" << host.output();
        const std::string paid = name + ": Paid", answerLine = name + ": answer ";
        ASSERT_TRUE(host.waitFor(
            [&] {
                return host.output().find(paid) != std::string::npos ||
                       host.output().find(name + ": Not paid") != std::string::npos;
            },
            60))
            << host.output();
        const double seconds = std::chrono::duration<double>(Clock::now() - payClicked).count();
        std::printf("%s: Pay click to the outcome printed: %.0f ms (3-D Secure challenge included)\n", name.c_str(),
                    seconds * 1000);
        host.waitFor([&] { return host.output().find(answerLine) != std::string::npos; }, 5);
        const std::string output = host.output();
        EXPECT_NE(output.find(paid), std::string::npos) << output;

        // The signed answer the host shows is the simulator's, for this payment, paid.
        const auto at = output.find(answerLine);
        ASSERT_NE(at, std::string::npos) << output;
        const size_t end = output.rfind('}') + 1;  // the answer is the last thing printed (JSON, maybe on lines)
        ASSERT_GT(end, at);
        const std::string text = output.substr(at + answerLine.size(), end - at - answerLine.size());
        const plat::Any response = plat::parseJson(text).value_or(plat::Any());
        const auto signedAnswer = plat::stringMember(response, "qx-answer");
        ASSERT_TRUE(signedAnswer) << text;
        EXPECT_EQ(plat::stringMember(response, "qx-hash"), simulator.sign(*signedAnswer));
        EXPECT_EQ(plat::stringMember(plat::parseJson(*signedAnswer).value_or(plat::Any()), "orderStatus"), "PAID");
        ASSERT_EQ(simulator.processPaymentRequests().size(), 2u);
        EXPECT_TRUE(simulator.processPaymentRequests()[1].header("ecsPaymentId").has_value());

        // No card number in any line the host and the library printed (the signed answer carries
        // the card masked, and ids of its own: it is checked for the card itself).
        EXPECT_FALSE(holdsCardNumber(output.substr(0, at) + output.substr(end))) << output;
        EXPECT_EQ(text.find(kCard), std::string::npos) << text;
        EXPECT_EQ(text.find("4970 1000 0000 0014"), std::string::npos) << text;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        // Nor a warning or critical of the toolkit caused by the library (the machine's missing
        // buses aside).
        EXPECT_EQ(ToolkitLog::libraryLines(output), std::vector<std::string>{}) << output;
    }

    std::filesystem::path dir;
    plat::ui::Size learntSize;
    std::vector<Step> learnt;  // by preparePayment
};

TEST_F(InstalledHostTest, APersonPaysThroughTheInstalledShopWithRealInputAnd3DSecureInThePaymentWindow) {
    sim::PaymentServerSimulator simulator(sim::PaymentServerSimulator::bundlePlatformServer());
    const std::vector<std::string> command = preparePayment("VEMO_GTK_SHOP", simulator);
    ASSERT_FALSE(HasFailure());
    ChildProcess shop(command);
    const KeptOnFailure kept(std::filesystem::path(command[0]).filename().string(), shop, simulator,
                             [&] { return env->console().text(); });
    ASSERT_GT(shop.pid(), 0);
    unsigned long shopWindow = 0;
    ASSERT_TRUE(shop.waitFor([&] { return (shopWindow = XInput::findWindow("^Shop$", shop.pid())) != 0; }, 30))
        << shop.output();

    // The shop's Pay button has the focus: Enter.
    XInput(shopWindow).keys("Return");
    payInHostsWindow(shop, "gtk-shop", simulator);
}

// c-pay makes one blocking call: the payment's window is the only one it shows, and the program
// ends once the outcome is printed, with status 0 for paid.
TEST_F(InstalledHostTest, APlainCHostWithNoLoopOfItsOwnPaysThroughTheBlockingCall) {
    sim::PaymentServerSimulator simulator(sim::PaymentServerSimulator::bundlePlatformServer());
    const std::vector<std::string> command = preparePayment("VEMO_C_PAY", simulator);
    ASSERT_FALSE(HasFailure());
    ChildProcess cPay(command);
    const KeptOnFailure kept("c-pay", cPay, simulator, [&] { return env->console().text(); });
    ASSERT_GT(cPay.pid(), 0);
    payInHostsWindow(cPay, "c-pay", simulator);
    EXPECT_EQ(cPay.waitForExit(30), 0) << cPay.output();
}

}  // namespace
}  // namespace vemo::test
