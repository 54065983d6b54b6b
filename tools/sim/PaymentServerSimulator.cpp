/*
 * Simulates the payment server over loopback HTTPS: it mints form tokens, answers payment requests
 * with chosen outcomes and records the traffic for tests. A payment request is parsed, any
 * authentication result in it is redeemed at the access control server, nextOutcome picks the
 * answer, and play writes it to the response. Minted payments, their scripts, the test card list,
 * the default outcome and the stall flag are shared between test and server threads under mutex_.
 * That lock is released before play runs, so a stalled answer does not block other requests.
 */
#include "tools/sim/PaymentServerSimulator.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Strings.h"
#include "tests/support/FormTokenBuilder.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/SimAnswers.h"
#include "tools/sim/TestCardOutcomes.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vemo::sim {

namespace {

constexpr std::string_view kCreatePaymentSuffix = "/Charge/CreatePayment";
constexpr std::string_view kProcessPaymentSuffix = "/Charge/Public/ProcessPayment/2";
constexpr std::string_view kApiPrefix = "/api-payment/";
// A minted token: platform identifier, then the serial number written in 25 digits.
constexpr size_t kSerialOffset = 2;
// Wider than the 20 digits of the largest 64-bit number, so the zero padding in mintFormToken
// cannot underflow.
constexpr size_t kSerialLength = 25;
// A stalled answer gives up on its own after this long, so a forgotten stall cannot hang a run.
constexpr auto kMaxStall = std::chrono::seconds(30);

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return plat::toLower(a) == plat::toLower(b); }

// Reads the serial back out of a token: characters 2 to 26 must all be digits, so 24 zeros and a 7
// give 7. A token shorter than 27 characters yields nothing.
std::optional<std::uint64_t> serialOf(const std::string& formToken) {
    if (formToken.size() < kSerialOffset + kSerialLength) return std::nullopt;
    std::uint64_t serial = 0;
    const char* first = formToken.data() + kSerialOffset;
    const char* last = first + kSerialLength;
    const auto [end, error] = std::from_chars(first, last, serial);
    // The error check catches a number too large for 64 bits; the end check catches a non-digit
    // part-way, where from_chars stops without an error.
    if (error != std::errc() || end != last) return std::nullopt;
    return serial;
}

}  // namespace

// Header names compare without regard to case, and the first match wins when a name is repeated.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

// Only the host and the platform identifier differ from the defaults. The identifier has two
// characters, as kSerialOffset requires for the serial to be found again.
PaymentServerSimulator::Options PaymentServerSimulator::bundlePlatformServer() {
    Options options;
    options.host = "api.vemo.example";
    options.platformId = "01";
    return options;
}

PaymentServerSimulator::PaymentServerSimulator() : PaymentServerSimulator(Options{}) {}

PaymentServerSimulator::PaymentServerSimulator(Options options) : options_(std::move(options)) {
    // The server must exist before acs_ is made, because acsOrigin asks it for the port and the
    // access control server registers its pages on it.
    server_ = std::make_unique<test::LoopbackHttpsServer>(std::vector<std::string>{options_.host});
    server_->setRecordingRequests(options_.recordRequests);
    server_->handle("POST", R"(/api-payment/[^/]+/Charge/CreatePayment)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        handleCreatePayment(request, response);
                    });
    // The path segment after /api-payment/ is the API version; one non-empty segment of any text
    // is accepted.
    server_->handle("POST", R"(/api-payment/[^/]+/Charge/Public/ProcessPayment/2)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        handleProcessPayment(request, response);
                    });
    acs_ = std::make_unique<AccessControlServer>(*server_, acsOrigin());
    // Without a static directory the route is not registered at all.
    if (!options_.staticDirectory.empty()) {
        server_->handle("GET", options_.staticPrefix + "/.*",
                        [this](const httplib::Request& request, httplib::Response& response) {
                            handleStaticFile(request, response);
                        });
    }
}

PaymentServerSimulator::~PaymentServerSimulator() { stop(); }

int PaymentServerSimulator::port() const { return server_->port(); }

std::string PaymentServerSimulator::certificateAuthorityPem() const { return server_->caPem(); }

std::string PaymentServerSimulator::serverCertificatePem() const { return server_->serverCertificatePem(); }

std::string PaymentServerSimulator::acsOrigin() const { return "https://127.0.0.1:" + std::to_string(port()); }

void PaymentServerSimulator::trustIn(plat::CurlHttpTransport& transport) const { server_->trustIn(transport); }

// For the version "V4" the path is /api-payment/V4/Charge/Public/ProcessPayment/2, which the route
// registered in the constructor matches.
std::string PaymentServerSimulator::processPaymentUrl(std::string_view apiVersion) const {
    return domain() + std::string(kApiPrefix) + std::string(apiVersion) + std::string(kProcessPaymentSuffix);
}

// Takes mutex_ itself, so it must be called with the lock free. The description is read before the
// lock is taken.
std::string PaymentServerSimulator::mintFormToken(std::string_view dnaJson) {
    SimPayment payment = SimPayment::fromDescription(dnaJson);
    std::lock_guard lock(mutex_);
    // The middle part differs per token, so two tokens of the same DNA are distinct.
    const std::uint64_t serial = ++minted_;
    std::string middle = std::to_string(serial);
    // Pads with zeros on the left: serial 42 becomes 23 zeros followed by 42, the fixed width
    // serialOf expects.
    middle = std::string(kSerialLength - middle.size(), '0') + middle;
    std::string token = testing::FormTokenBuilder::build(dnaJson, options_.platformId, middle);
    // Keeps a digest of the token instead of its text; findPayment uses it to tell this token from
    // another with the same serial. The script starts empty.
    payments_[serial] = MintedPayment{sign(token), std::move(payment), {}};
    return token;
}

// The caller must hold mutex_ and keep it while using the returned pointer, which points into
// payments_.
PaymentServerSimulator::MintedPayment* PaymentServerSimulator::findPayment(const std::string& formToken) {
    const auto serial = serialOf(formToken);
    if (!serial) return nullptr;
    const auto it = payments_.find(*serial);
    // The serial alone is not enough: a token altered outside its serial digits finds the entry
    // but has another digest, so it counts as unknown.
    if (it == payments_.end() || it->second.tokenDigest != sign(formToken)) return nullptr;
    return &it->second;
}

std::string PaymentServerSimulator::createPayment(std::string_view dnaJson) {
    plat::Dict answer{{"formToken", mintFormToken(dnaJson)}};
    plat::Dict body{{"webService", "Charge/CreatePayment"}, {"status", "SUCCESS"}, {"answer", std::move(answer)}};
    return plat::writeJsonString(plat::Any(std::move(body))).value_or("{}");
}

// Outcomes are appended, so a second call for the same token adds to what is still waiting instead
// of replacing it.
void PaymentServerSimulator::script(const std::string& formToken, std::vector<SimOutcome> outcomes) {
    std::lock_guard lock(mutex_);
    MintedPayment* minted = findPayment(formToken);
    if (!minted) throw std::invalid_argument("simulator: a script for a formToken it did not mint");
    for (auto& outcome : outcomes) minted->script.push_back(std::move(outcome));
}

void PaymentServerSimulator::setDefaultOutcome(SimOutcome outcome) {
    std::lock_guard lock(mutex_);
    defaultOutcome_ = std::move(outcome);
}

// The same key serves the digests of minted tokens here and the payment answers built in play.
std::string PaymentServerSimulator::sign(std::string_view clientAnswerText) const {
    return hmacSha256Hex(options_.hmacKey, clientAnswerText);
}

std::vector<RecordedRequest> PaymentServerSimulator::requests() const {
    std::vector<RecordedRequest> all;
    for (auto& received : server_->requests()) {
        all.push_back({std::move(received.method), std::move(received.path), std::move(received.headers),
                       std::move(received.body)});
    }
    return all;
}

std::vector<RecordedRequest> PaymentServerSimulator::processPaymentRequests() const {
    std::vector<RecordedRequest> found;
    for (auto& request : requests()) {
        // Matches on the end of the path, so requests for every API version are included and
        // CreatePayment calls are left out.
        if (plat::hasSuffix(request.path, kProcessPaymentSuffix)) found.push_back(std::move(request));
    }
    return found;
}

void PaymentServerSimulator::clearRequests() { server_->clearRequests(); }

void PaymentServerSimulator::stop() {
    // Handlers blocked in waitForRelease are let go before the server is stopped; otherwise one
    // could sit there until kMaxStall runs out.
    releaseStalls();
    if (server_) server_->stop();
}

void PaymentServerSimulator::releaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // The flag stays set, so outcomes that stall later return at once until holdStalls clears
        // it.
        stallsReleased_ = true;
    }
    stallReleased_.notify_all();
}

void PaymentServerSimulator::holdStalls() {
    std::lock_guard lock(mutex_);
    stallsReleased_ = false;
}

void PaymentServerSimulator::waitForRelease() {
    std::unique_lock lock(mutex_);
    // The wait gives up mutex_ while it sleeps, so other requests go on. The predicate covers both
    // a release that came before the wait and a spurious wake-up.
    stallReleased_.wait_for(lock, kMaxStall, [this] { return stallsReleased_; });
}

void PaymentServerSimulator::handleStaticFile(const httplib::Request& request, httplib::Response& response) {
    // The route requires the prefix followed by a slash, so the remainder starts with "/" and can
    // be appended directly to the directory.
    const std::string relative = request.path.substr(options_.staticPrefix.size());
    // Only plain files below the directory: no way up or out of it.
    if (relative.find("..") != std::string::npos || relative.find('\\') != std::string::npos) {
        response.status = 404;
        return;
    }
    std::ifstream in(options_.staticDirectory + relative, std::ios::binary);
    if (!in) {
        response.status = 404;
        return;
    }
    std::stringstream content;
    content << in.rdbuf();
    response.set_content(content.str(),
                         plat::hasSuffix(relative, ".json") ? "application/json" : "application/octet-stream");
}

void PaymentServerSimulator::handleCreatePayment(const httplib::Request& request, httplib::Response& response) {
    // Parsing only checks that the body is JSON; the original text is what gets minted into the
    // token.
    if (!plat::parseJson(request.body)) {
        SimOutcome error = SimOutcome::webServiceError("INT_009", "invalid DNA", "", "the body is not a JSON DNA");
        response.set_content(webServiceErrorBody(error), "application/json");
        return;
    }
    response.set_content(createPayment(request.body), "application/json");
}

void PaymentServerSimulator::answerTestCards(std::string_view testCardsJson) {
    std::map<std::string, std::string> status;
    // A number listed twice is answered as its first listing says, as the library detects it.
    for (const ListedTestCard& card : TestCardOutcomes::read(testCardsJson)) status.emplace(card.pan, card.status);
    std::lock_guard lock(mutex_);
    // Replaces the whole earlier list rather than merging with it. The new map is built before the
    // lock, so requests see either the old list or the new one.
    testCardStatus_ = std::move(status);
}

void PaymentServerSimulator::answerShippedTestCards() { answerTestCards(TestCardOutcomes::shippedFile()); }

// Picks the answer in a fixed order: an unknown token is an error, then the token's script, then
// the listed test card, then the default outcome. With a script of refused and paid, the first two
// requests get those and the third falls through to the card list.
std::pair<SimOutcome, SimPayment> PaymentServerSimulator::nextOutcome(const std::string& formToken,
                                                                      const std::string& pan, bool authenticated) {
    std::lock_guard lock(mutex_);
    MintedPayment* minted = findPayment(formToken);
    if (!minted) return {SimOutcome::webServiceError("PSP_001", "invalid formToken"), SimPayment()};
    const SimPayment payment = minted->payment.withCard(pan);
    if (!minted->script.empty()) {
        SimOutcome outcome = std::move(minted->script.front());
        // Each request uses up one scripted outcome, taken under the lock so that two simultaneous
        // requests cannot receive the same one.
        minted->script.erase(minted->script.begin());
        // Erasing the last element keeps the vector's capacity; swapping with an empty vector
        // gives that memory back.
        if (minted->script.empty()) std::vector<SimOutcome>().swap(minted->script);
        return {std::move(outcome), payment};
    }
    const auto card = testCardStatus_.find(pan);
    if (card == testCardStatus_.end()) return {defaultOutcome_, payment};
    const TestCardOutcome& outcome = TestCardOutcomes::of(card->second);
    // A challenge card takes two requests: the first gets the authentication step, and the next
    // one, carrying a redeemed result, goes on to paid or refused below.
    if (outcome.challenge && !authenticated) return {SimOutcome::authentication(), payment};
    if (outcome.paid) return {SimOutcome::paid(), payment};
    return {
        SimOutcome::refused(std::string(TestCardOutcomes::kRefusalCode), "payment refused", "", "refused test card"),
        payment};
}

void PaymentServerSimulator::handleProcessPayment(const httplib::Request& request, httplib::Response& response) {
    std::string formToken;
    std::string pan;
    // Points into body, which therefore has to outlive the redeem call.
    const plat::Any* instructionResult = nullptr;
    std::optional<plat::Any> body = plat::parseJson(request.body);
    // A body that is not JSON leaves formToken empty, and nextOutcome then answers it as an
    // invalid token.
    if (body) {
        if (const auto* member = body->find("formToken")) formToken = member->asString().value_or("");
        if (const auto* form = body->find("paymentForm"))
            if (const auto* member = form->find("pan")) pan = member->asString().value_or("");
        instructionResult = body->find("instructionResult");
    }
    // An explicit JSON null counts as no authentication result, the same as leaving the member
    // out.
    const bool authenticated = instructionResult && !instructionResult->isNull();
    // Checked before nextOutcome, so a rejected result does not use up a scripted outcome. An
    // accepted one is spent here, whatever the answer turns out to be.
    if (authenticated && !acs_->redeem(*instructionResult)) {
        play(SimOutcome::webServiceError("INT_905", "invalid authentication result"), SimPayment(), request.body,
             response);
        return;
    }
    const auto [outcome, payment] = nextOutcome(formToken, pan, authenticated);
    play(outcome, payment, request.body, response);
}

// Runs without mutex_ held, which the Stall case needs because waitForRelease locks it.
void PaymentServerSimulator::play(const SimOutcome& outcome, const SimPayment& payment, const std::string& requestBody,
                                  httplib::Response& response) {
    response.status = outcome.httpStatus;
    switch (outcome.kind) {
    case SimOutcome::Kind::Payment:
        response.set_content(paymentAnswerBody(outcome, payment, options_.hmacKey), "application/json");
        break;
    case SimOutcome::Kind::WebServiceError:
        response.set_content(webServiceErrorBody(outcome), "application/json");
        break;
    case SimOutcome::Kind::Authentication:
        response.set_header(outcome.paymentIdHeaderName, outcome.paymentId);
        // The body is given the address of the challenge page, so the client's next step leads to
        // the pages that acs_ serves.
        response.set_content(authenticationBody(outcome, acs_->challengeUrl()), "application/json");
        break;
    case SimOutcome::Kind::Raw:
        for (const auto& [name, value] : outcome.headers) response.set_header(name, value);
        response.set_content(outcome.rawBody, "application/json");
        break;
    case SimOutcome::Kind::Echo:
        // Puts the request body, unparsed, between the outcome's own text and its suffix.
        response.set_content(outcome.rawBody + requestBody + outcome.echoSuffix, outcome.contentType);
        break;
    case SimOutcome::Kind::ResetMidBody: {
        const std::string full = paymentAnswerBody(SimOutcome::paid(), payment, options_.hmacKey);
        const std::string part = full.substr(0, full.size() / 2);
        // Announces the full length but supplies only half: for an 801-byte answer the client is
        // told 801 and receives 400. The lambda holds its own copy of that half because it runs
        // after this function has returned.
        response.set_content_provider(full.size(), "application/json",
                                      [part](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) {
                                              sink.write(part.data(), part.size());
                                              return true;
                                          }
                                          return false;  // drops the connection mid-body
                                      });
        break;
    }
    case SimOutcome::Kind::Stall:
        waitForRelease();
        // Reached on release or after the timeout; it replaces the status set at the top of the
        // function.
        response.status = 500;
        response.set_content("", "application/json");
        break;
    }
}

}  // namespace vemo::sim
