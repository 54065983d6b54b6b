// vemo-demo: takes one whole payment with the library as a host application would, and prints what
// happens. It starts the payment-server simulator on loopback HTTPS, initialises the library with a
// test key, creates a payment on the simulator, calls Vemo::process and plays the user on the
// headless card form: types the card number key by key, picks the expiry date, types the security
// code, taps Pay, passes the 3-D Secure challenge when the server asks for one, and prints the
// outcome with the simulator's signed result. Exit status 0 only for a paid outcome.
//
//   vemo-demo [--card NUMBER] [--outcome paid|refused|authentication] [--lang en|es|fr]
//             [--web-engine] [--verbose] [--help]

#include <vemo/Vemo.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "platform/reporting/RecordingErrorReporting.h"
#include "platform/testing/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/CurrencyUtil.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PaymentPlayer.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"
#include "tools/sim/SimPayment.h"
#ifdef VEMO_DEMO_WEB_ENGINE
#include "platform/webkit/WebKitEngine.h"
#endif

namespace {
bool webEngineStarted = false;
}

#ifdef VEMO_DEMO_WEB_ENGINE
// The web engine's toolkit libraries keep memory until exit: no leak report for a run that started
// it (the runs without it are still checked).
extern "C" int __lsan_is_turned_off() { return webEngineStarted ? 1 : 0; }
#endif

namespace {

constexpr const char* kUsage =
    "usage: vemo-demo [--card NUMBER] [--outcome paid|refused|authentication] [--lang en|es|fr]\n"
    "                 [--web-engine] [--verbose] [--help]\n"
    "Takes one payment on the library's headless card form against a local payment-server simulator\n"
    "and prints each step. Exit status 0 only when the payment is paid.\n"
    "  --card NUMBER   the card number typed key by key (default: a test Visa card)\n"
    "  --outcome KIND  what the simulator answers: paid (default), refused, or authentication\n"
    "                  (a 3-D Secure challenge first, then paid)\n"
    "  --lang CODE     the user's language: en (default), es or fr\n"
    "  --web-engine    run the 3-D Secure page in the real web engine (needs a display or Xvfb)\n"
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
    std::string card = "4970100000000014";
    std::string outcome = "paid";
    std::string language = "en";
    bool webEngine = false;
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
        } else if (target && i + 1 < argc) {
            *target = argv[++i];
        } else {
            std::cerr << "vemo-demo: unknown or incomplete option " << flag << "\n" << kUsage;
            return 2;
        }
    }
    if (args.outcome != "paid" && args.outcome != "refused" && args.outcome != "authentication") {
        std::cerr << "vemo-demo: --outcome takes paid, refused or authentication\n";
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
        webEngineStarted = true;
    }
#endif
    return env;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Waits for the answer to the pay tap: passes a 3-D Secure challenge when one is shown; stops at
// the callbacks or at a message the form shows. Returns false when the form shows a refusal.
bool awaitOutcome(const Arguments& args, vemo::sim::PaymentServerSimulator& sim, vemo::test::PaymentPlayer& player,
                  const Outcome& outcome) {
    bool challenged = false;
    bool refused = false;
    vemo::test::drainUntil(
        [&] {
            if (outcome.ended()) return true;
            if (player.message()) return refused = true;
            if (!challenged && player.authenticationShown()) {
                challenged = true;
                say("3-D Secure: the server asks for a challenge; its page is shown");
                if (args.webEngine) {
                    say("3-D Secure: the code is entered on the simulator's page in the web engine");
                } else {
                    // Without a web engine the page cannot run: deliver what it would post.
                    say("3-D Secure: the code is entered; the page posts the server's result");
                    player.passAuthentication(sim.accessControlServer().completeChallenge());
                }
            }
            return false;
        },
        60);
    if (refused) {
        std::string shown = player.message().value_or("");
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        say("refused: the form shows \"" + shown + "\" and stays open for another try; quitting");
        player.quit();
        vemo::test::drainUntil([&] { return outcome.ended(); }, 10);
        return false;
    }
    return true;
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
    if (args.webEngine)
        sim.accessControlServer().setAutoAction(vemo::sim::AccessControlServer::AutoAction::Submit,
                                                sim.accessControlServer().expectedCode());
    plat::Env::install(hostEnvironment(args, sim, libraryDir));
    plat::MainLoop::attachToCurrentThread();

    auto window = plat::ui::Window::make();
    auto app = std::make_shared<plat::ui::ViewController>();
    window->setRootViewController(app);
    window->makeKeyAndVisible();

    vemo::Vemo::initialize(kDemoKey);
    say("library " + vemo::Vemo::getSDKVersion() + " initialised");

    const std::string answer = sim.createPayment(kDemoDna);
    const std::string formToken = jsonText(answer, {"answer", "formToken"});
    if (args.outcome == "refused")
        sim.script(formToken, {vemo::sim::SimOutcome::refused("PSP_610", "This card is not supported")});
    else if (args.outcome == "authentication")
        sim.script(formToken, {vemo::sim::SimOutcome::authentication()});
    const vemo::sim::SimPayment created = vemo::sim::SimPayment::fromDescription(kDemoDna);
    say("payment created on the server: " +
        vemo::CurrencyUtil::formatAmountByCurrency(created.amount, created.currency) + ", order " + created.orderId +
        " (outcome scripted: " + args.outcome + ")");

    Outcome outcome;
    vemo::Vemo::process(
        app, answer, [&](const vemo::VemoResponse& response) { outcome.paid(response.getResponseDataString()); },
        [&](const vemo::VemoError& error, const std::optional<vemo::VemoResponse>&) { outcome.failed(error); });

    plat::Driver driver;
    vemo::test::PaymentPlayer player(driver, say);
    vemo::test::drainUntil([&] { return (player.form() && player.form()->panRender()) || outcome.ended(); }, 30);
    auto* form = player.form();
    if (!form) throw std::runtime_error("no card form shown" + (outcome.failure() ? ": " + *outcome.failure() : ""));
    say("screen shown: card form of " + form->header().shopName.value_or("the shop") +
        ", fields: " + joined(player.fieldNames()));

    if (outcome.ended()) throw std::runtime_error("the payment ended on the form: " + outcome.failure().value_or(""));
    if (!player.typeCardNumber(args.card)) throw std::runtime_error("the card-number field took no input");
    const auto shows = [&](const std::string& name) {
        const auto names = player.fieldNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The form adds the card's fields once it accepts the number.
    vemo::test::drainUntil([&] { return shows("expiryDate") || outcome.ended(); }, 30);
    say("card number accepted as " + player.detectedBrand() + "; fields now: " + joined(player.fieldNames()));
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    if (!player.chooseExpiry(12, int(today.year()) + 2)) throw std::runtime_error("no expiry keyboard");
    if (!player.typeSecurityCode(args.card.size() == 15 ? "1234" : "123"))
        throw std::runtime_error("no security-code field");
    if (!player.tapPay()) throw std::runtime_error("the pay button did not take the tap");
    say("request sent to " + sim.processPaymentUrl());

    if (!awaitOutcome(args, sim, player, outcome)) {
        say("outcome: " + outcome.failure().value_or("not paid"));
        return 1;
    }
    if (!outcome.ended()) throw std::runtime_error("no outcome within 60 s");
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
