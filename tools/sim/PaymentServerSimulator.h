#pragma once
// A payment server on loopback HTTPS for tests, benchmarks and the demo. It mints formTokens
// (createPayment, from a DNA the caller gives), answers process-payment requests for the tokens it
// minted as the real server does (signed results, refusals, web-service errors, 3-D Secure
// requests with the payment id header, then the result once the authentication result comes
// back), plays scripted faults, serves static files, and records every request it received.
//
// Endpoints (any API version segment is accepted):
//   POST /api-payment/<v>/Charge/CreatePayment                 body: the DNA JSON text
//   POST /api-payment/<v>/Charge/Public/ProcessPayment/2       the library's request
//   GET  <staticPrefix>/...                                    files of `staticDirectory`
//   /acs/...  the access control server's 3-D Secure pages (AccessControlServer.h), reached at
//             `acsOrigin()` (127.0.0.1: a web engine reaches it without a name mapping)
//
// Authentication requests target the challenge page. A request that carries an
// `instructionResult` is answered from the script only when the result is one the access control
// server issued and it was not used before; a forged or replayed one gets the web-service error
// "INT_905" (which closes the form).
//
// Answers to one formToken come from its script, in order; once the script is used up, a payment
// with one of the test cards given to `answerTestCards` is answered as that card's status says,
// and any other payment gets the default outcome (a PAID result unless changed). A formToken the
// simulator did not mint gets a web-service error "PSP_001".
// A payment result names the created payment's amount, currency and order id and the card of the
// request (see SimPayment), and is signed.
// State: per minted payment a small record (the token's digest, amount, currency, order id, and
// the outcomes scripted and not yet played), never the token or its description; the request log
// until `clearRequests` (none when `recordRequests` is off).
// Threads: the server runs its own threads; every member may be called from any thread.

#include "tools/sim/SimOutcome.h"
#include "tools/sim/SimPayment.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace plat {
class CurlHttpTransport;
}

namespace vemo::test {
class LoopbackHttpsServer;
}

namespace vemo::sim {

class AccessControlServer;

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;
};

class PaymentServerSimulator {
public:
    struct Options {
        // The host name the server's certificate is made for (clients map it to 127.0.0.1).
        std::string host = "api.vemo-sim.test";
        // Platform identifier put at the head of minted formTokens.
        std::string platformId = "T1";
        // Key of the answers' HMAC-SHA256 signature.
        std::string hmacKey = "vemo-sim-hmac-key";
        // Served under `staticPrefix` when not empty.
        std::string staticDirectory;
        std::string staticPrefix = "/static";
        // Off: requests are answered but not kept (a long run needs no log).
        bool recordRequests = true;
    };

    // Options for standing in for the server the library's bundle gives platform "01"
    // (https://api.vemo.example), so that a payment started through the entry class reaches it.
    static Options bundlePlatformServer();

    // Starts listening on 127.0.0.1 on a port the system picks; throws std::runtime_error when it
    // cannot.
    explicit PaymentServerSimulator(Options options);
    PaymentServerSimulator();
    ~PaymentServerSimulator();
    PaymentServerSimulator(const PaymentServerSimulator&) = delete;
    PaymentServerSimulator& operator=(const PaymentServerSimulator&) = delete;

    const Options& options() const { return options_; }
    int port() const;
    // PEM of the certificate authority that issued the server's certificate.
    std::string certificateAuthorityPem() const;
    // PEM of the server's own certificate (a web engine trusts it for 127.0.0.1 only).
    std::string serverCertificatePem() const;
    // "https://127.0.0.1:<port>", where the access control server's pages are.
    std::string acsOrigin() const;
    AccessControlServer& accessControlServer() { return *acs_; }
    // Makes `transport` trust the simulator's authority and send its host name to it.
    void trustIn(plat::CurlHttpTransport& transport) const;
    // "https://<host>" — the domain to list in the platform mapping.
    std::string domain() const { return "https://" + options_.host; }
    // "https://<host>/api-payment/V4/Charge/Public/ProcessPayment/2".
    std::string processPaymentUrl(std::string_view apiVersion = "V4") const;

    // A formToken for `dnaJson`, registered for process-payment requests.
    std::string mintFormToken(std::string_view dnaJson);
    // The createPayment answer {"answer":{"formToken":…}} for a new formToken of `dnaJson`.
    std::string createPayment(std::string_view dnaJson);

    // Appends answers to the script of `formToken`; throws std::invalid_argument for a formToken
    // the simulator did not mint.
    void script(const std::string& formToken, std::vector<SimOutcome> outcomes);
    void setDefaultOutcome(SimOutcome outcome);
    // Test cards as the payment server's test mode answers them, from a test-card file
    // (`testCardsJson`: {"cards": [{"cards": [{"pan", "status"}, …]}, …]}), each as its status says
    // (TestCardOutcomes: "accepted" is paid, "refused" refused with "ACQ_001";
    // "acceptedWithStrongAuthentication" and "refusedWithStrongAuthentication" first ask for a 3-D
    // Secure challenge and are paid or refused when a valid result comes back). Throws
    // std::runtime_error for a file it cannot read.
    void answerTestCards(std::string_view testCardsJson);
    // The same for the test cards the library ships (TestCardOutcomes::shippedFile()).
    void answerShippedTestCards();

    // The signature the simulator puts on `clientAnswerText`.
    std::string sign(std::string_view clientAnswerText) const;

    // The requests received since the start or the last `clearRequests`.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> processPaymentRequests() const;
    // Forgets the recorded requests and frees their memory.
    void clearRequests();

    // Stops listening: later connections are refused. Stalled answers are released.
    void stop();
    // Lets every stalled answer go (they then drop their connection), and every later one at once.
    void releaseStalls();
    // After a release: stalled answers wait again, until the next release.
    void holdStalls();

private:
    struct MintedPayment {
        std::string tokenDigest;  // HMAC of the whole formToken: tells a minted token from a copy
        SimPayment payment;
        std::vector<SimOutcome> script;  // in playing order (an empty vector holds no memory)
    };

    // The minted payment `formToken` stands for, or null (call with mutex_ held).
    MintedPayment* findPayment(const std::string& formToken);
    void handleStaticFile(const httplib::Request& request, httplib::Response& response);
    void handleCreatePayment(const httplib::Request& request, httplib::Response& response);
    void handleProcessPayment(const httplib::Request& request, httplib::Response& response);
    // `pan` is the request's card number, `authenticated` whether it carried a valid result.
    // The outcome to play and the payment it answers (a default one for an unknown token).
    std::pair<SimOutcome, SimPayment> nextOutcome(const std::string& formToken, const std::string& pan,
                                                  bool authenticated);
    void play(const SimOutcome& outcome, const SimPayment& payment, const std::string& requestBody,
              httplib::Response& response);
    void waitForRelease();

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable stallReleased_;
    bool stallsReleased_ = false;
    std::map<std::uint64_t, MintedPayment> payments_;  // by serial number (the token's middle part)
    SimOutcome defaultOutcome_ = SimOutcome::paid();
    std::map<std::string, std::string> testCardStatus_;  // card number -> status
    std::uint64_t minted_ = 0;
    std::unique_ptr<test::LoopbackHttpsServer> server_;
    std::unique_ptr<AccessControlServer> acs_;
};

}  // namespace vemo::sim
