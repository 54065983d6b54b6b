// vemo-demo: takes one whole payment with the library as a host application would, and prints what
// happens. It starts the payment-server simulator on loopback HTTPS, initialises the library with a
// test key, creates a payment on the simulator, calls Vemo::process and plays the user on the
// headless card form: types the card number key by key, picks the expiry date, types the security
// code, taps Pay, passes the 3-D Secure challenge when the server asks for one, and prints the
// outcome with the simulator's signed result. Exit status 0 only for a paid outcome.
// With --window the payment's screens are the real GTK window of the GTK presentation
// (vemo/VemoGtk.h) and the same script is played there by real X input (XTest), the 3-D Secure
// code typed in the bank's page inside that window; with --interactive that window waits for a
// person instead. Two more ways a payment ends in the window: the bank's server goes away once its
// page takes the code's keys (--outcome bank-gone), and the demo, as a host with a window of its
// own, destroys that window under the payment's once the form shows (--destroy-parent); or it
// returns from main with the payment's window still open (--end-while-open).
//
//   vemo-demo [--card NUMBER] [--outcome paid|refused|authentication|bank-gone] [--lang en|es|fr]
//             [--web-engine] [--window | --interactive] [--destroy-parent] [--end-while-open]
//             [--verbose] [--help]

#include <vemo/Vemo.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Any.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/testing/Driver.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/CurrencyUtil.h"
#include "sdk/ViewController.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/TextParts.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"
#include "tools/sim/SimPayment.h"
#ifdef VEMO_DEMO_WEB_ENGINE
#include "platform/webkit/WebKitEngine.h"
#endif
#ifdef VEMO_DEMO_WINDOW
#include <gtk/gtk.h>
#include <vemo/VemoGtk.h>

#include "platform/display/GtkRuntime.h"
#include "tests/support/display/WindowPlayer.h"
#endif

namespace {
bool toolkitStarted = false;
#ifdef VEMO_DEMO_WEB_ENGINE
// The engine of the run's environment (which owns it), when it has one.
plat::web::WebKitEngineFactory* webEngine = nullptr;
#endif
}

#if defined(VEMO_DEMO_WEB_ENGINE) || defined(VEMO_DEMO_WINDOW)
// The toolkit's libraries (GTK, the web engine) keep memory until exit: no leak report for a run
// that started them (the headless runs are still checked).
extern "C" int __lsan_is_turned_off() { return toolkitStarted ? 1 : 0; }
#endif

namespace {

constexpr const char* kUsage =
    "usage: vemo-demo [--card NUMBER] [--outcome paid|refused|authentication|bank-gone] [--lang en|es|fr]\n"
    "                 [--web-engine] [--window | --interactive] [--destroy-parent] [--end-while-open]\n"
    "                 [--verbose] [--help]\n"
    "Takes one payment on the library's headless card form against a local payment-server simulator\n"
    "and prints each step. Exit status 0 only when the payment is paid.\n"
    "  --card NUMBER   the card number typed key by key (default: a test Visa card)\n"
    "  --outcome KIND  what the simulator answers: paid (default), refused, or authentication\n"
    "                  (a 3-D Secure challenge first, then paid), or bank-gone (with --window: the\n"
    "                  challenge, whose server goes away once the page takes the code's keys)\n"
    "  --lang CODE     the user's language: en (default), es or fr\n"
    "  --web-engine    run the 3-D Secure page in the real web engine (needs a display or Xvfb)\n"
    "  --window        the same payment in the library's real GTK window, played by real X input\n"
    "                  (needs a display or Xvfb; the 3-D Secure page in the web engine)\n"
    "  --interactive   the library's GTK window waits for a person to pay or close it\n"
    "  --destroy-parent  with --window: the payment's window opens over one of the demo's, which the\n"
    "                  demo destroys once the form shows\n"
    "  --end-while-open  with --window: the demo returns from main once the form shows, the\n"
    "                  payment's window still open\n"
    "  --verbose       print the library's own log too\n";

// The payment description the demo merchant's server creates the payment with.
constexpr const char* kDemoDna = R"({
  "amount": 1990, "currency": "EUR", "mode": "TEST", "version": 3, "orderId": "demo-order-1",
  "shopName": "Demo Shop", "apiVersion": "V4", "brandPriority": ["CB", "VISA", "MASTERCARD"],
  "cards": {
    "DEFAULT": {"fields": {
      "pan": {"hidden": false, "clearOnError": false, "sensitive": true, "required": true,
              "minLength": 12, "maxLength": 19, "validators": ["LUHN"]},
      "expiryDate": {"hidden": false, "clearOnError": false, "sensitive": true, "required": true},
      "securityCode": {"hidden": false, "clearOnError": true, "sensitive": true, "required": true,
                       "minLength": 3, "maxLength": 4}}},
    "VISA": {"copyFrom": "cards.DEFAULT"},
    "MASTERCARD": {"copyFrom": "cards.DEFAULT"},
    "CB": {"copyFrom": "cards.DEFAULT"},
    "AMEX": {"copyFrom": "cards.DEFAULT"}
  }
})";

// A test public key (the simulator accepts any well-formed one).
constexpr const char* kDemoKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";

struct Arguments {
    // Where the payment's screens are: the headless form played by the test driver, the real GTK
    // window played by real X input, or that window left to a person.
    enum class Screen { Headless, Window, Interactive };
    std::string card = "4970100000000014";
    std::string outcome = "paid";
    std::string language = "en";
    Screen screen = Screen::Headless;
    bool webEngine = false;
    bool destroyParent = false;
    bool endWhileOpen = false;
    bool verbose = false;
};

// The arguments, or the exit status when the program should stop here (help or a usage error).
std::variant<Arguments, int> parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        std::string* target = flag == "--card"      ? &args.card
                              : flag == "--outcome" ? &args.outcome
                              : flag == "--lang"    ? &args.language
                                                    : nullptr;
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (flag == "--web-engine") {
            args.webEngine = true;
        } else if (flag == "--verbose") {
            args.verbose = true;
        } else if (flag == "--destroy-parent") {
            args.destroyParent = true;
        } else if (flag == "--end-while-open") {
            args.endWhileOpen = true;
        } else if (flag == "--window" || flag == "--interactive") {
            if (args.screen != Arguments::Screen::Headless) {
                std::cerr << "vemo-demo: --window and --interactive exclude each other\n";
                return 2;
            }
            args.screen = flag == "--window" ? Arguments::Screen::Window : Arguments::Screen::Interactive;
        } else if (target && i + 1 < argc) {
            *target = argv[++i];
        } else {
            std::cerr << "vemo-demo: unknown or incomplete option " << flag << "\n" << kUsage;
            return 2;
        }
    }
    if (args.outcome != "paid" && args.outcome != "refused" && args.outcome != "authentication" &&
        args.outcome != "bank-gone") {
        std::cerr << "vemo-demo: --outcome takes paid, refused, authentication or bank-gone\n";
        return 2;
    }
    if ((args.outcome == "bank-gone" || args.destroyParent || args.endWhileOpen) &&
        args.screen != Arguments::Screen::Window) {
        std::cerr << "vemo-demo: --outcome bank-gone, --destroy-parent and --end-while-open need --window\n";
        return 2;
    }
    if (args.language != "en" && args.language != "es" && args.language != "fr") {
        std::cerr << "vemo-demo: --lang takes en, es or fr\n";
        return 2;
    }
    if (args.card.size() < 12 || args.card.size() > 19 ||
        args.card.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "vemo-demo: --card takes 12 to 19 digits\n";
        return 2;
    }
#ifndef VEMO_DEMO_WEB_ENGINE
    if (args.webEngine) {
        std::cerr << "vemo-demo: this build has no web engine (configure with -DVEMO_WEB_ENGINE=ON)\n";
        return 2;
    }
#else
    // The bank's page in the GTK window runs in the web engine.
    if (args.screen != Arguments::Screen::Headless) args.webEngine = true;
#endif
#ifndef VEMO_DEMO_WINDOW
    if (args.screen != Arguments::Screen::Headless) {
        std::cerr << "vemo-demo: this build has no GTK window (configure with -DVEMO_DISPLAY=ON, without "
                     "-DVEMO_TSAN=ON)\n";
        return 2;
    }
#endif
    return args;
}

void say(const std::string& line) { std::cout << "vemo-demo: " << line << std::endl; }

// The string at `path` in a JSON text, or "".
std::string jsonText(std::string_view json, std::initializer_list<std::string_view> path) {
    const auto root = plat::parseJson(json);
    const plat::Any* value = root ? &*root : nullptr;
    for (auto key : path) value = value ? value->find(key) : nullptr;
    return value ? value->asString().value_or("") : "";
}

// Whether the client answer (the signed text) is the answer to `created`: its order, and its
// transaction's amount and currency.
bool namesPayment(std::string_view clientAnswer, const vemo::sim::SimPayment& created) {
    const auto root = plat::parseJson(clientAnswer);
    if (!root) return false;
    const plat::Any* order = root->find("orderDetails");
    const plat::Any* orderId = order ? order->find("orderId") : nullptr;
    const plat::Any* transactions = root->find("transactions");
    if (!orderId || !transactions || !transactions->asArray() || transactions->asArray()->empty()) return false;
    const plat::Any& transaction = transactions->asArray()->front();
    const plat::Any* amount = transaction.find("amount");
    const plat::Any* currency = transaction.find("currency");
    return orderId->asString() == created.orderId && amount && amount->asUInt() == created.amount && currency &&
           currency->asString() == created.currency;
}

// What the app's two callbacks received (they may run on the library's networking queue).
class Outcome {
public:
    void paid(std::string response) {
        std::lock_guard lock(mutex_);
        paid_ = std::move(response);
    }
    void failed(const vemo::VemoError& error) {
        std::lock_guard lock(mutex_);
        failed_ = error.errorCode() + " " + error.errorMessage();
        if (!error.detailErrorCode().empty())
            *failed_ += " (" + error.detailErrorCode() + ": " + error.detailErrorMessage() + ")";
    }
    bool ended() const {
        std::lock_guard lock(mutex_);
        return paid_ || failed_;
    }
    std::optional<std::string> paidResponse() const {
        std::lock_guard lock(mutex_);
        return paid_;
    }
    std::optional<std::string> failure() const {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> paid_;
    std::optional<std::string> failed_;
};

// The host application's environment: real threads, clock and network, the network limited to
// the simulator, error events kept in memory, the library's log shown only with --verbose.
std::shared_ptr<plat::Env> hostEnvironment(const Arguments& args, vemo::sim::PaymentServerSimulator& sim,
                                           const std::filesystem::path& libraryDir) {
    auto env = std::make_shared<plat::Env>();
    env->http = vemo::test::simulatorOnlyTransport(sim);
    env->queues = std::make_shared<plat::ThreadQueueFactory>();
    env->locale = std::make_shared<plat::LocaleSettings>(std::vector<std::string>{args.language}, args.language, "UTC");
    env->errorReporting = std::make_shared<plat::RecordingErrorReportingFactory>();
    if (!args.verbose) env->console = std::make_shared<plat::CapturingConsoleSink>();
    env->sdkBundleDir = VEMO_BUNDLE_SOURCE_DIR;
    env->libraryDir = libraryDir.string();
#ifdef VEMO_DEMO_WEB_ENGINE
    if (args.webEngine) {
        auto engine = plat::web::WebKitEngineFactory::start();  // throws without a display
        engine->allowCertificateForHost(sim.serverCertificatePem(), "127.0.0.1");
        env->webEngine = engine;
        webEngine = engine.get();
        toolkitStarted = true;
    }
#endif
    if (args.screen != Arguments::Screen::Headless) toolkitStarted = true;
    return env;
}

// The user's steps on one kind of screen, and how the demo waits there. Each step returns whether
// the screen took it.
struct Steps {
    std::function<bool()> formReady;  // the form shown takes input
    std::function<bool(const std::string&)> typeCardNumber;
    std::function<bool(int month, int year)> chooseExpiry;
    std::function<bool(const std::string&)> typeSecurityCode;
    std::function<bool()> pay;
    std::function<bool()> quit;
    std::function<bool()> answerChallenge;  // the 3-D Secure page is shown
    // Runs the main loop until `done` holds or `seconds` pass; returns `done()`.
    std::function<bool(const std::function<bool()>&, double)> wait;
};

// The headless form, played through the test driver; the main loop drained by the demo.
Steps headlessSteps(const Arguments& args, vemo::sim::PaymentServerSimulator& sim, vemo::test::PaymentPlayer& player) {
    return {
        [] { return true; },
        [&](const std::string& number) { return player.typeCardNumber(number); },
        [&](int month, int year) { return player.chooseExpiry(month, year); },
        [&](const std::string& code) { return player.typeSecurityCode(code); },
        [&] { return player.tapPay(); },
        [&] { return player.quit(); },
        [&] {
            if (args.webEngine) {
                say("3-D Secure: the code is entered on the simulator's page in the web engine");
                return true;
            }
            // Without a web engine the page cannot run: deliver what it would post.
            say("3-D Secure: the code is entered; the page posts the server's result");
            return player.passAuthentication(sim.accessControlServer().completeChallenge());
        },
        [](const std::function<bool()>& done, double seconds) { return vemo::test::drainUntil(done, seconds); },
    };
}

#ifdef VEMO_DEMO_WINDOW
// The library's GTK window, played by real X input; GLib's loop runs the library's main queue.
Steps windowSteps(const Arguments& args, vemo::sim::PaymentServerSimulator& sim, vemo::test::WindowPlayer& player) {
    return {
        [&] { return player.awaitForm(); },
        [&](const std::string& number) { return player.typeCardNumber(number); },
        [&](int month, int year) { return player.chooseExpiry(month, year); },
        [&](const std::string& code) { return player.typeSecurityCode(code); },
        [&] { return player.clickPay(); },
        [&] { return player.quit(); },
        [&] {
            if (!args.webEngine) return false;  // no engine in this build: the page cannot run
            auto& acs = sim.accessControlServer();
            bool gone = false;
            const auto focused = [&] {
                const bool hasKeys = acs.codeFieldFocusReports() > 0;
                // The bank's server goes away once its page has the keyboard: the code's Submit
                // then goes nowhere.
                if (hasKeys && args.outcome == "bank-gone" && !gone) {
                    gone = true;
#ifdef VEMO_DEMO_WEB_ENGINE
                    webEngine->setAnswerTimeout(3);  // the Submit fails in a few seconds, not the usual 30
#endif
                    sim.stop();
                    say("3-D Secure: the bank's server has gone away");
                }
                return hasKeys;
            };
            return player.answerChallenge(acs.expectedCode(), focused, [&] { return gone || acs.answers() > 0; });
        },
        [](const std::function<bool()>& done, double seconds) {
            return plat::display::GtkRuntime::runUntil(done, seconds);
        },
    };
}
#endif

// Waits for the answer to the pay tap: passes a 3-D Secure challenge when one is shown; stops at
// the callbacks or at a message the form shows. Returns false when the form shows a refusal.
bool awaitOutcome(const vemo::test::PaymentPlayer& form, const Steps& steps, const Outcome& outcome) {
    bool challenged = false;
    bool refused = false;
    steps.wait(
        [&] {
            if (outcome.ended()) return true;
            if (form.message()) return refused = true;
            if (!challenged && form.authenticationShown()) {
                challenged = true;
                say("3-D Secure: the server asks for a challenge; its page is shown");
                if (!steps.answerChallenge()) say("3-D Secure: the page could not be answered");
            }
            return false;
        },
        60);
    if (refused) {
        std::string shown = form.message().value_or("");
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        say("refused: the form shows \"" + shown + "\" and stays open for another try; quitting");
        steps.quit();
        steps.wait([&] { return outcome.ended(); }, 10);
        return false;
    }
    return true;
}

// Plays the user on the form shown for the payment, then waits for its outcome.
void playForm(const Arguments& args, vemo::sim::PaymentServerSimulator& sim, const vemo::test::PaymentPlayer& form,
              const Steps& steps, const Outcome& outcome) {
    steps.wait([&] { return (form.form() && form.form()->panRender()) || outcome.ended(); }, 30);
    auto* screen = form.form();
    if (!screen || !steps.formReady())
        throw std::runtime_error("no card form shown" + (outcome.failure() ? ": " + *outcome.failure() : ""));
    say("screen shown: card form of " + screen->header().shopName.value_or("the shop") +
        ", fields: " + vemo::test::joined(form.fieldNames(), ""));

    if (outcome.ended()) throw std::runtime_error("the payment ended on the form: " + outcome.failure().value_or(""));
    if (!steps.typeCardNumber(args.card)) throw std::runtime_error("the card-number field took no input");
    const auto shows = [&](const std::string& name) {
        const auto names = form.fieldNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The form adds the card's fields once it accepts the number.
    steps.wait([&] { return shows("expiryDate") || outcome.ended(); }, 30);
    say("card number accepted as " + form.detectedBrand() +
        "; fields now: " + vemo::test::joined(form.fieldNames(), ""));
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    if (!steps.chooseExpiry(12, int(today.year()) + 2)) throw std::runtime_error("no expiry keyboard");
    if (!steps.typeSecurityCode(args.card.size() == 15 ? "1234" : "123"))
        throw std::runtime_error("no security-code field");
    if (!steps.pay()) throw std::runtime_error("the pay button did not take the tap");
    say("request sent to " + sim.processPaymentUrl());

    if (awaitOutcome(form, steps, outcome) && !outcome.ended()) throw std::runtime_error("no outcome within 60 s");
}

// Prints the outcome; the exit status: 0 only when paid with the server's signed answer to this
// payment.
int report(vemo::sim::PaymentServerSimulator& sim, const vemo::sim::SimPayment& created, const Outcome& outcome) {
    if (!outcome.ended()) throw std::runtime_error("the payment has no outcome");
    if (auto failure = outcome.failure()) {
        say("outcome: " + *failure);
        return 1;
    }
    const std::string paid = *outcome.paidResponse();
    const std::string answerText = jsonText(paid, {"qx-answer"});
    const std::string hash = jsonText(paid, {"qx-hash"});
    const bool verified = !hash.empty() && sim.sign(answerText) == hash;
    say("outcome: PAID");
    const auto compact = plat::parseJson(paid);
    say("signed result: " + vemo::maskCardNumbers(compact ? plat::writeJsonString(*compact).value_or(paid) : paid));
    say(std::string("signature: ") + (verified ? "verified with the server's key" : "DOES NOT MATCH"));
    const bool ours = namesPayment(answerText, created);
    say(std::string("signed result: ") + (ours ? "names this payment's amount and order" : "NAMES ANOTHER PAYMENT"));
    return verified && ours ? 0 : 1;
}

int runDemo(const Arguments& args) {
    vemo::sim::PaymentServerSimulator sim(vemo::sim::PaymentServerSimulator::bundlePlatformServer());
    say("payment server simulator on " + sim.domain() + " (127.0.0.1:" + std::to_string(sim.port()) + ")");

    const auto libraryDir = std::filesystem::temp_directory_path() / ("vemo-demo-" + std::to_string(::getpid()));
    struct RemoveOnExit {
        std::filesystem::path dir;
        ~RemoveOnExit() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanUp{libraryDir};
    // The headless run's page answers itself; in the window the code is typed into it.
    if (args.webEngine && args.screen == Arguments::Screen::Headless)
        sim.accessControlServer().setAutoAction(vemo::sim::AccessControlServer::AutoAction::Submit,
                                                sim.accessControlServer().expectedCode());
    plat::Env::install(hostEnvironment(args, sim, libraryDir));
    plat::MainLoop::attachToCurrentThread();

    vemo::Vemo::initialize(kDemoKey);
    say("library " + vemo::Vemo::getSDKVersion() + " initialised");

    const std::string answer = sim.createPayment(kDemoDna);
    const std::string formToken = jsonText(answer, {"answer", "formToken"});
    if (args.outcome == "refused")
        sim.script(formToken, {vemo::sim::SimOutcome::refused("PSP_610", "This card is not supported")});
    else if (args.outcome == "authentication" || args.outcome == "bank-gone")
        sim.script(formToken, {vemo::sim::SimOutcome::authentication()});
    const vemo::sim::SimPayment created = vemo::sim::SimPayment::fromDescription(kDemoDna);
    say("payment created on the server: " +
        vemo::CurrencyUtil::formatAmountByCurrency(created.amount, created.currency) + ", order " + created.orderId +
        " (outcome scripted: " + args.outcome + ")");

    Outcome outcome;
    auto onSuccess = [&](const vemo::VemoResponse& response) { outcome.paid(response.getResponseDataString()); };
    auto onError = [&](const vemo::VemoError& error, const std::optional<vemo::VemoResponse>&) {
        outcome.failed(error);
    };
    plat::Driver driver;
    vemo::test::PaymentPlayer player(driver, say);
    if (args.screen == Arguments::Screen::Headless) {
        auto window = plat::ui::Window::make();
        auto app = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(app);
        window->makeKeyAndVisible();
        vemo::Vemo::process(vemo::presenting(app), answer, onSuccess, onError);
        playForm(args, sim, player, headlessSteps(args, sim, player), outcome);
        return report(sim, created, outcome);
    }
#ifdef VEMO_DEMO_WINDOW
    if (args.screen == Arguments::Screen::Interactive) {
        say("the payment's window is open: pay with a test card (the form's test-card list offers some; the "
            "bank's page takes the simulator's code " +
            sim.accessControlServer().expectedCode() + "), or close the window");
        vemo::VemoGtk::processAndWait(nullptr, answer, onSuccess, onError);
        return report(sim, created, outcome);
    }
    vemo::test::WindowPlayer person(driver, say);
    if (args.destroyParent) {
        // The payment's window over one of the demo's, which the demo destroys under it.
        std::string error;
        if (!plat::display::GtkRuntime::start(&error)) throw std::runtime_error(error);
        GtkWindow* parent = GTK_WINDOW(gtk_window_new());
        gtk_window_set_title(parent, "Demo host");
        gtk_window_present(parent);
        vemo::VemoGtk::process(parent, answer, onSuccess, onError);
        if (!person.awaitForm()) throw std::runtime_error("no card form shown over the demo's window");
        say("the demo destroys its window under the payment's");
        gtk_window_destroy(parent);
        plat::display::GtkRuntime::runUntil([&] { return outcome.ended(); }, 10);
        return report(sim, created, outcome);
    }
    // The payment's own window, standing alone (the demo has none of its own).
    vemo::VemoGtk::process(nullptr, answer, onSuccess, onError);
    if (args.endWhileOpen) {
        // A host may end at any moment: the payment's window is still up when main returns.
        if (!person.awaitForm()) throw std::runtime_error("no card form shown");
        say("the demo ends with the payment's window open");
        say("outcome: none");
        return 1;
    }
    playForm(args, sim, player, windowSteps(args, sim, person), outcome);
    // The payment's window closes before the callback comes.
    plat::display::GtkRuntime::runUntil([&] { return outcome.ended(); }, 10);
    return report(sim, created, outcome);
#else
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse(argc, argv);
    if (auto* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    try {
        return runDemo(std::get<Arguments>(parsed));
    } catch (const std::exception& error) {
        std::cerr << "vemo-demo: " << error.what() << "\n";
        return 1;
    }
}
