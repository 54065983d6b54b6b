// A host may end at any moment after `Vemo::initialize`: its `main` returns (or it calls `exit`)
// while the library's own workers download the BIN-range file, report the failed download, deliver
// the report or send a payment. The host here is this test program started again as a child process
// with the production workers and transport (threads, libcurl, the HTTPS error-reporting client),
// its downloads, reports and payments sent to a loopback server of the parent. The parent picks the
// moment of the exit by waiting for an event at its server (the download arrived and is held, the
// report arrived and is held, the report being answered, the payment held or retried) and then
// tells the child to exit (SIGUSR1, which the child waits for). The child also keeps an exit
// handler of its own, registered before the library's and OpenSSL's, so it runs after both: while a
// library worker still lives it lets the parent answer what it held and waits for those workers to
// end, so a worker that would touch freed state after the exit handlers does so here. Every child
// must end with status 0, never by a signal nor by a sanitizer's report; a child that ends before
// its moment is reported with its status and all it printed.

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <vemo/Vemo.h>

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/Url.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/reporting/HttpsErrorReportingClient.h"
#include "platform/testing/FakeReachability.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Client/VADClient.h"
#include "sdk/Model/Payment.h"
#include "sdk/Scheduler/Domain.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CurlHttpTransportTestAccess.h"
#include "tests/support/LoopbackHttpsServer.h"

namespace vemo::test {
namespace {

const std::string kKey = "12345678:testpublickey_hostexit0123456789";
// The error-reporting service of the SDK bundle's Info.plist.
const std::string kReportingHost = "errors.vemo.example";
// The payment server of platform "01" in the SDK bundle's Info.plist.
const std::string kPaymentHost = "api.vemo.example";
const std::string kPaymentPath = "/api-payment/V4/Charge/Public/ProcessPayment/2";
// What the parent hands the child: "<moment> <port> <CA file> <Library folder>".
const char* const kChildVariable = "VEMO_HOST_EXIT_CHILD";
const char* const kWaitingForWorkers = "waiting for the library's workers";

std::string binRangeHost() { return plat::Url::parse(Domain::kPlatformFranceUrl)->host(); }

// The threads of this process now.
int threadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

int threadsBeforeTheLibrary = 0;

// Runs after every exit handler registered after it (the library's), as the rest of the process's
// exit does: frees OpenSSL's state (what OpenSSL's own exit handler does, whenever it was
// registered). A library worker still alive then runs on with freed state: let the parent answer
// what it holds, and give such workers the time to end (they crash the child if they touch it).
void afterTheLibraryExitHandlers() {
    OPENSSL_cleanup();
    // Threads the library holds until the process ends touch nothing any more.
    const auto running = [] { return threadCount() - plat::ProcessExit::heldThreads(); };
    if (running() <= threadsBeforeTheLibrary) return;
    std::printf("%s\n", kWaitingForWorkers);
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running() > threadsBeforeTheLibrary && std::chrono::steady_clock::now() < deadline) {
        // Nothing tells this handler of a thread's end: it looks again, until the bound catches a hang.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The host: the production environment, its network sent to the parent's server.
TEST(HostExit, DISABLED_Host) {
    const char* handed = std::getenv(kChildVariable);
    ASSERT_NE(handed, nullptr);
    std::istringstream words(handed);
    std::string moment, caFile, libraryDir;
    int port = 0;
    words >> moment >> port >> caFile >> libraryDir;

    sigset_t exitSignal;
    sigemptyset(&exitSignal);
    sigaddset(&exitSignal, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &exitSignal, nullptr);  // before any worker: they inherit the mask
    // A sanitizer's runtime may start a thread of its own at the process's first thread creation
    // (ThreadSanitizer does) and keep it to the end: let it start before the count, so that the
    // count after the exit handlers is not one too many for every child.
    std::thread([] {}).join();
    threadsBeforeTheLibrary = threadCount();
    std::atexit(afterTheLibraryExitHandlers);

    std::ifstream caStream(caFile);
    std::stringstream ca;
    ca << caStream.rdbuf();
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    plat::CurlHttpTransportTestAccess::addTrustedCertificateAuthority(*transport, ca.str());
    for (const auto& host : {binRangeHost(), kReportingHost, kPaymentHost})
        plat::CurlHttpTransportTestAccess::mapHostToLoopback(*transport, host, 443, port);
    auto env = std::make_shared<plat::Env>();
    env->http = transport;
    env->queues = std::make_shared<plat::ThreadQueueFactory>();
    env->errorReporting = std::make_shared<plat::HttpsErrorReportingFactory>();
    env->reachability = std::make_shared<plat::FakeReachability>();  // the loopback server is the network
    env->sdkBundleDir = VEMO_BUNDLE_SOURCE_DIR;
    env->libraryDir = libraryDir;
    plat::Env::install(env);

    Vemo::initialize(kKey);
    plat::Ref<VADClient> client;
    if (moment.rfind("payment-", 0) == 0) {
        // A payment on its way: the server holds it, the client's networking queue waits for it.
        auto config = std::make_shared<VADConfig>(kKey, "V4", "01hostexit", "Host Shop", PaymentMode::test, false);
        auto payment = std::make_shared<Payment>();
        payment->paymentInfoDict = {{"brand", "VISA"},
                                    {"pan", "4970100000000003"},
                                    {"expiryDate", "12/2030"},
                                    {"securityCode", "123"},
                                    {"installmentNumber", "-1"}};
        client = VADClient::create();
        client->processPaymentRequest(
            payment, config, [](const std::optional<plat::Any>&) { std::printf("paid\n"); },
            [](const VemoError& error, const std::optional<plat::Any>&) {
                std::printf("failed %s\n", error.errorCode().c_str());
            },
            [](const plat::Dict&) { std::printf("authentication\n"); });
    }
    if (moment != "initialized") {
        std::printf("waiting for the exit\n");
        std::fflush(stdout);
        int received = 0;
        sigwait(&exitSignal, &received);
    }
    std::exit(0);
}

// What the parent's server holds: requests wait until the run is over.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;

    void wait() {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

struct Moment {
    const char* name;
    bool holdDownload;  // else the download is refused (404)
    bool holdReport;  // else the report is answered (200)
    bool holdPayment;  // else the payment is answered (an empty answer); the child pays in "payment-*" moments
    int exitAtRequest;  // the child is told to exit when this many requests arrived (0: not told)
};

class HostExitRun {
public:
    HostExitRun(const Moment& moment, const std::filesystem::path& folder)
        : moment_(moment), server_({binRangeHost(), kReportingHost, kPaymentHost}) {
        server_.handle("GET", ".*", [this](const httplib::Request&, httplib::Response& response) {
            if (moment_.holdDownload) hold_.wait();
            response.status = 404;
        });
        server_.handle("POST", ".*", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.path == kPaymentPath ? moment_.holdPayment : moment_.holdReport) hold_.wait();
            response.set_content("{}", "application/json");
        });
        const auto caFile = folder / "ca.pem";
        std::ofstream(caFile) << server_.caPem();
        const auto libraryDir = folder / "Library";
        std::filesystem::create_directories(libraryDir);
        const std::string handed = std::string(moment.name) + " " + std::to_string(server_.port()) + " " +
                                   caFile.string() + " " + libraryDir.string();
        setenv(kChildVariable, handed.c_str(), 1);
        // The child frees OpenSSL's state while idle workers still hold their per-thread OpenSSL
        // state, which is then never freed: a leak of that simulated exit, not of the library.
        const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
        const std::string kept = sanitizerOptions ? sanitizerOptions : "";
        setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        child_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/proc/self/exe", "--gtest_filter=HostExit.DISABLED_Host", "--gtest_also_run_disabled_tests"});
        if (sanitizerOptions) {
            setenv("ASAN_OPTIONS", kept.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
        unsetenv(kChildVariable);
    }
    ~HostExitRun() {
        hold_.release();
        child_.reset();
        server_.stop();
    }

    // Plays the moment; the child's exit status, or a description of what went wrong.
    std::string play() {
        if (child_->pid() < 0) return "the child did not start";
        if (moment_.exitAtRequest > 0) {
            if (!child_->waitFor([&] { return child_->output().find("waiting for the exit") != std::string::npos; },
                                 60))
                return "the child did not initialize";
            const auto arrived = [&] { return server_.requestCount() >= size_t(moment_.exitAtRequest); };
            child_->waitFor([&] { return arrived() || child_->hasEnded(); }, 60);
            if (!arrived()) {
                const std::optional<int> status = child_->waitForExit(0);
                return "the server saw " + std::to_string(server_.requestCount()) + " requests" +
                       (status ? ", the child ended with status " + std::to_string(*status) : "");
            }
            kill(child_->pid(), SIGUSR1);
        }
        const auto waiting = [&] { return child_->output().find(kWaitingForWorkers) != std::string::npos; };
        child_->waitFor([&] { return waiting() || child_->hasEnded(); }, 60);
        if (waiting()) hold_.release();  // a worker outlived the exit handlers: let it run on
        const std::optional<int> status = child_->waitForExit(60);
        if (!status) return "the child did not end";
        return "status " + std::to_string(*status);
    }
    std::string output() const { return child_->output(); }

private:
    const Moment& moment_;
    Hold hold_;
    LoopbackHttpsServer server_;
    std::unique_ptr<ChildProcess> child_;
};

TEST(HostExit, AHostEndsWithoutASignalWhateverTheLibraryIsDoing) {
    const Moment moments[] = {
        {"initialized", true, true, true, 0},  // at once: the download has not left yet or is on its way
        {"download-held", true, true, true, 1},  // the download waits for its answer
        {"report-held", false, true, true, 2},  // the download was refused; its report waits for its answer
        {"report-answered", false, false, true, 2},  // the report is being answered
        {"download-refused", false, true, true, 1},  // the download is being refused: then comes the report
        {"payment-held", true, true, true, 2},  // the download and a payment wait for their answers
        {"payment-retried", true, true, false, 3},  // the payment's unreadable answers are retried at once
    };
    const auto root = std::filesystem::temp_directory_path() / ("vemo-host-exit-" + std::to_string(getpid()));
    constexpr int kRuns = 3;
    for (const Moment& moment : moments) {
        for (int run = 0; run < kRuns; ++run) {
            const auto folder = root / (std::string(moment.name) + "-" + std::to_string(run));
            std::filesystem::create_directories(folder);
            HostExitRun host(moment, folder);
            const std::string outcome = host.play();
            EXPECT_EQ(outcome, "status 0") << moment.name << ", run " << run << ":\n" << host.output();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
}  // namespace vemo::test
