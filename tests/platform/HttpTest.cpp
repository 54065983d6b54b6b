// HTTP over the real libcurl transport against loopback HTTPS servers, the session's threading
// contract, the scripted fake, and the small value types.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/net/HttpSession.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/TestEnv.h"
#include "tests/support/CurlHttpTransportTestAccess.h"
#include "tests/support/LoopbackHttpsServer.h"

namespace {

using namespace std::chrono_literals;
using plat::Bytes;
using plat::HttpRequest;
using plat::Url;
using vemo::test::LoopbackHttpsServer;

// An upper bound, not a delay: each wait ends as soon as its event arrives.
constexpr auto kGenerous = 60s;

// What a completion received and where it ran. onMainThread starts as true so that an Outcome
// nobody filled in fails the off-main checks. queue is for comparing addresses only, since the
// session that owned it may be gone by then.
struct Outcome {
    std::optional<Bytes> body;
    std::optional<plat::HttpResponse> response;
    std::optional<plat::UrlError> error;
    bool onMainThread = true;
    const plat::SerialQueue* queue = nullptr;
};

// Releases a stalled handler; set once, waited for with an upper bound. Held by shared_ptr so a
// handler still waking up never outlives it.
class Gate {
public:
    // A second set_value on a promise throws, so call_once makes repeated opening harmless.
    void open() {
        std::call_once(once_, [this] { promise_.set_value(); });
    }
    // Gives up after the bound, so a handler is not held for good when a test stops before opening
    // the gate.
    void wait() { future_.wait_for(kGenerous); }

private:
    std::promise<void> promise_;
    // Has to stay below promise_: members are initialised in declaration order and this one takes
    // its future from the promise.
    std::shared_future<void> future_ = promise_.get_future().share();
    std::once_flag once_;
};

// Pairs a loopback HTTPS server with a curl transport that trusts it, and installs real thread
// queues so that completions truly run off the main thread. Sessions find the transport through
// env_, so a test switches transport by assigning env_.env().http before it fetches.
class HttpTest : public ::testing::Test {
protected:
    HttpTest() : server_({"api.example.test"}) {
        transport_ = std::make_shared<plat::CurlHttpTransport>();
        server_.trustIn(*transport_);
        env_.env().http = transport_;
        env_.env().queues = std::make_shared<plat::ThreadQueueFactory>();
    }

    HttpRequest request(std::string path, std::string host = "api.example.test") {
        return HttpRequest(*Url::parse("https://" + host + path));
    }

    // Runs one data task on a new session and waits for its completion.
    Outcome fetch(HttpRequest request, plat::SessionConfig config = {}) {
        auto session = plat::HttpSession::ephemeral(config);
        std::promise<Outcome> promise;
        auto future = promise.get_future();
        auto task = session->dataTask(std::move(request), [&promise](auto body, auto response, auto error) {
            Outcome outcome{std::move(body), std::move(response), std::move(error)};
            outcome.onMainThread = plat::MainQueue::isMainThread();
            outcome.queue = plat::SerialQueue::current();
            // Comes last because it wakes the thread waiting in fetch, which then reads the
            // finished Outcome.
            promise.set_value(std::move(outcome));
        });
        // Taken while the session is still held here, and later compared as an address without
        // being followed.
        const plat::SerialQueue* expectedQueue = session->callbackQueue().get();
        task->resume();
        // The caller lets go of both session and task right after resume, so each fetch also
        // checks that a running request completes without an owner on this side.
        session.reset();
        task.reset();
        if (future.wait_for(kGenerous) != std::future_status::ready) {
            ADD_FAILURE() << "no completion";
            return {};
        }
        Outcome outcome = future.get();
        EXPECT_EQ(outcome.queue, expectedQueue) << "completion not on the session's queue";
        return outcome;
    }

    plat::TestEnv env_;
    LoopbackHttpsServer server_;
    std::shared_ptr<plat::CurlHttpTransport> transport_;
};

// The marker keeps a missing body apart from an empty one, both in comparisons and in failure
// messages.
std::string text(const std::optional<Bytes>& body) {
    return body ? std::string(body->begin(), body->end()) : "<absent>";
}

TEST_F(HttpTest, StatusHeadersAndBodyOfAnAnswer) {
    server_.handle("GET", "/hello", [](const httplib::Request&, httplib::Response& res) {
        res.status = 201;
        res.set_header("ecsPaymentId", "pay-42");
        // httplib adds a second header line here instead of replacing the first. The response is
        // expected to join the two values as "a, b".
        res.set_header("X-Twice", "a");
        res.set_header("X-Twice", "b");
        res.set_content("hi there", "text/plain");
    });
    Outcome outcome = fetch(request("/hello"));
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->status, 201);
    EXPECT_EQ(outcome.response->header("ecspaymentid"), "pay-42");
    EXPECT_EQ(outcome.response->header("ECSPAYMENTID"), "pay-42");
    EXPECT_EQ(outcome.response->header("x-twice"), "a, b");
    EXPECT_EQ(outcome.response->header("Missing"), std::nullopt);
    EXPECT_EQ(text(outcome.body), "hi there");
    EXPECT_FALSE(outcome.onMainThread);
}

TEST_F(HttpTest, PostSendsHeadersAndBodyBytesWithoutExpectContinue) {
    server_.handle("POST", "/pay",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    HttpRequest post = request("/pay");
    post.method = "POST";
    post.headers.set("Content-Type", "application/json; charset=utf-8");
    post.headers.set("User-Agent", "{\"os\":\"Linux\"}");
    post.headers.set("ecsPaymentId", "");
    std::string payload(4000, 'x');  // large enough that curl would otherwise ask for 100-continue
    // With a NUL as its first byte, a body sent as a C string would be empty; comparing all 4000
    // bytes shows that the length is used.
    payload[0] = '\0';
    post.body = Bytes(payload.begin(), payload.end());
    Outcome outcome = fetch(post);
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.response->status, 200);

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, payload);
    EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(seen.header("User-Agent"), "{\"os\":\"Linux\"}");
    // curl adds "Expect: 100-continue" to larger posts by itself, so its absence has to be
    // arranged by the transport.
    EXPECT_EQ(seen.header("Expect"), std::nullopt);
    // "api.example.test" is 16 characters long; whatever follows it, such as a port, is left out
    // of the comparison.
    EXPECT_EQ(seen.host.substr(0, 16), "api.example.test");
}

// A one-shot plain-HTTP listener on 127.0.0.1 that keeps the raw request head, to see the headers
// exactly as they went over the wire (order, empty values).
class RawHttpListener {
public:
    // The zeroed address asks for port 0, so the kernel picks a free port and getsockname reads it
    // back. The socket is listening before the thread starts, so a client may connect before
    // accept is reached.
    RawHttpListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 1);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the body, when all members exist: serveOne writes head_, which is declared
        // after thread_.
        thread_ = std::thread([this] { serveOne(); });
    }
    // The thread still uses fd_, so it is joined before the socket is closed. The join waits for
    // serveOne to get past accept, hence a test has to make one connection.
    ~RawHttpListener() {
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    std::string head() {
        // Joining makes head_ complete and readable without a lock. Later calls find nothing to
        // join and return the same text.
        if (thread_.joinable()) thread_.join();
        return head_;
    }

private:
    void serveOne() {
        int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        std::string data;
        char buffer[4096];
        // Searches everything received so far, because the blank line that ends the head may be
        // split across two reads.
        while (data.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
        }
        // The extra 2 keeps the line break of the last header, so a search for "\r\nName:
        // value\r\n" matches that one as well.
        head_ = data.substr(0, data.find("\r\n\r\n") + 2);
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // sizeof counts the terminating NUL, which must not go out. MSG_NOSIGNAL turns a
        // connection the client has closed into an error instead of a signal that ends the
        // process.
        send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
        close(client);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string head_;
};

TEST_F(HttpTest, HeadersGoOutInInsertionOrderAndEmptyValuesAreSent) {
    RawHttpListener listener;
    HttpRequest get(*Url::parse("http://127.0.0.1:" + std::to_string(listener.port()) + "/raw"));
    get.headers.set("Zeta", "1");
    get.headers.set("ecsPaymentId", "");
    get.headers.set("Alpha", "2");
    // Calls the transport directly, without a session, and gets the result as a return value.
    plat::HttpResult result = transport_->perform(get, {});
    ASSERT_FALSE(result.error) << result.error->description();
    std::string head = listener.head();
    size_t zeta = head.find("\r\nZeta: 1\r\n");
    // curl treats "Name:" in its header list as a request to drop that header; sending an empty
    // value takes its "Name;" form. The line breaks on both sides make the search match a whole
    // header line.
    size_t empty = head.find("\r\necsPaymentId:\r\n");
    size_t alpha = head.find("\r\nAlpha: 2\r\n");
    ASSERT_NE(zeta, std::string::npos) << head;
    ASSERT_NE(empty, std::string::npos) << head;
    ASSERT_NE(alpha, std::string::npos) << head;
    EXPECT_LT(zeta, empty);
    EXPECT_LT(empty, alpha);
}

TEST_F(HttpTest, EmptyBodyIsPresentAbsentBodyMeansTransportFailure) {
    server_.handle("GET", "/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.handle("GET", "/nocontent", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server_.handle("GET", "/gateway", [](const httplib::Request&, httplib::Response& res) {
        res.status = 504;
        res.set_content("upstream down", "text/plain");
    });
    for (const char* path : {"/empty", "/nocontent"}) {
        Outcome outcome = fetch(request(path));
        ASSERT_FALSE(outcome.error) << path;
        // A 204 carries no content, yet it is an answer, so its body is present with zero bytes.
        ASSERT_TRUE(outcome.body) << path;
        EXPECT_TRUE(outcome.body->empty()) << path;
    }
    Outcome gateway = fetch(request("/gateway"));
    ASSERT_FALSE(gateway.error);
    EXPECT_EQ(gateway.response->status, 504);
    EXPECT_EQ(text(gateway.body), "upstream down");

    // Nothing listens on a stopped server's port: no answer, no body.
    int closedPort;
    {
        LoopbackHttpsServer gone;
        // Read while the server is alive; the end of this block stops it and leaves the port
        // without a listener.
        closedPort = gone.port();
    }
    Outcome refused = fetch(HttpRequest(*Url::parse("https://127.0.0.1:" + std::to_string(closedPort) + "/")));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, plat::UrlError::kCannotConnectToHost);
    EXPECT_FALSE(refused.body);
    EXPECT_FALSE(refused.response);
}

TEST_F(HttpTest, StalledServerTimesOutWithCode1001) {
    auto gate = std::make_shared<Gate>();
    server_.handle("GET", "/stall", [gate](const httplib::Request&, httplib::Response& res) {
        gate->wait();
        res.set_content("late", "text/plain");
    });
    struct Case {
        const char* what;
        double idle;
        double total;
    } cases[] = {{"total limit", 60, 0.3}, {"idle limit", 1, 150}};
    // In each case the other limit is far larger, so just the named one can fire: 0.3 in total
    // against 60 idle, then 1 idle against 150 in total.
    for (const auto& c : cases) {
        HttpRequest stalled = request("/stall");
        stalled.timeout = c.idle;
        Outcome outcome = fetch(stalled, plat::SessionConfig{c.total});
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.error->code, -1001) << c.what;
        EXPECT_NE(outcome.error->description().find("-1001"), std::string::npos) << c.what;
        EXPECT_FALSE(outcome.body) << c.what;
        EXPECT_FALSE(outcome.response) << c.what;
    }
    // Lets the stalled handlers finish now and not only when their own bound runs out, which the
    // server's shutdown might otherwise have to wait for.
    gate->open();
}

TEST_F(HttpTest, UntrustedCertificateIsRefused) {
    server_.handle("GET", "/",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // A transport that does not trust the server's authority.
    auto stranger = std::make_shared<plat::CurlHttpTransport>();
    // Maps the name without trusting the authority. The connection then does reach the server, so
    // the failure comes from the certificate and not from the lookup.
    plat::CurlHttpTransportTestAccess::mapHostToLoopback(*stranger, "api.example.test", 443, server_.port());
    env_.env().http = stranger;
    Outcome untrusted = fetch(request("/"));
    ASSERT_TRUE(untrusted.error);
    EXPECT_EQ(untrusted.error->code, plat::UrlError::kServerCertificateUntrusted);

    // A trusted authority but a certificate for another name.
    env_.env().http = transport_;
    plat::CurlHttpTransportTestAccess::mapHostToLoopback(*transport_, "other.example.test", 443, server_.port());
    Outcome wrongName = fetch(request("/", "other.example.test"));
    ASSERT_TRUE(wrongName.error);
    EXPECT_EQ(wrongName.error->code, plat::UrlError::kServerCertificateUntrusted);
    // Both attempts broke off during the TLS handshake, before any request was sent.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(HttpTest, CancelledTaskCompletesOnceWithCode999) {
    auto gate = std::make_shared<Gate>();
    server_.handle("GET", "/stall", [gate](const httplib::Request&, httplib::Response&) { gate->wait(); });
    auto session = plat::HttpSession::ephemeral();
    std::promise<std::optional<plat::UrlError>> done;
    // A plain int is enough: completions change it on the session's serial queue, and the sync
    // below runs behind them on that queue before it is read.
    int calls = 0;
    auto task = session->dataTask(request("/stall"), [&](auto, auto, auto error) {
        ++calls;
        done.set_value(error);
    });
    task->resume();
    // Waits until the server holds the request, so that cancel meets a transfer in progress and
    // not one yet to start.
    ASSERT_TRUE(server_.waitForRequests(1));
    task->cancel();
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(kGenerous), std::future_status::ready);
    auto error = future.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, plat::UrlError::kCancelled);
    // Opened only after the completion has arrived. The server could not have answered before, so
    // the completion must come from the cancel.
    gate->open();
    session->callbackQueue()->sync([] {});  // nothing else runs after the one completion
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, RedirectsAreNotFollowedBySessions) {
    server_.handle("POST", "/moved", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/elsewhere");
    });
    HttpRequest post = request("/moved");
    post.method = "POST";
    post.body = Bytes{'{', '}'};
    Outcome outcome = fetch(post);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.response->status, 302);
    // A followed redirect would have shown up as a second request to /elsewhere.
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(HttpTest, EachSessionHasItsOwnNonMainQueue) {
    server_.handle("GET", "/q",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("q", "text/plain"); });
    auto first = plat::HttpSession::ephemeral();
    auto second = plat::HttpSession::ephemeral();
    // Both sessions are alive during the comparison, so equal addresses could not be put down to
    // reused memory.
    EXPECT_NE(first->callbackQueue(), second->callbackQueue());
    Outcome outcome = fetch(request("/q"));
    EXPECT_FALSE(outcome.onMainThread);
    EXPECT_NE(outcome.queue, nullptr);
}

TEST_F(HttpTest, ReadContentsReturnsAnyStatusAndDecodesTheCharset) {
    server_.handle("GET", "/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_.handle("GET", "/latin1", [](const httplib::Request&, httplib::Response& res) {
        // Byte E9 is é in ISO-8859-1 and becomes the two bytes C3 A9 in the UTF-8 result.
        res.set_content("caf\xe9", "text/plain; charset=ISO-8859-1");
    });
    server_.handle("GET", "/bad-utf8", [](const httplib::Request&, httplib::Response& res) {
        // The same byte without a charset is read as UTF-8, where E9 opens a three-byte sequence.
        // The two bytes it needs are missing, so the call gives no value instead of damaged text.
        res.set_content("caf\xe9", "application/json");
    });
    server_.handle("GET", "/old", [](const httplib::Request&, httplib::Response& res) {
        res.status = 301;
        res.set_header("Location", "/missing");
    });
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/missing")), "not here");
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/latin1")), "caf\xc3\xa9");
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/bad-utf8")), std::nullopt);
    // Unlike a session task, readContents follows redirects: 301 leads to /missing, and the text
    // of that 404 is returned.
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/old")), "not here");

    auto gate = std::make_shared<Gate>();
    server_.handle("GET", "/stall", [gate](const httplib::Request&, httplib::Response&) { gate->wait(); });
    // The second argument is the time limit. The handler is still waiting when it runs out, and
    // the call reports that as no value.
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/stall"), 0.3), std::nullopt);
    gate->open();
}

// A hostile server cannot make the client buffer without end: the body limit is counted after
// decoding, and passing it is a transport error, never a cut answer.
TEST_F(HttpTest, BodiesOverTheLimitEndInTransportError) {
    // Shared with the handler, which the fixture's server keeps after this test body has ended.
    // The check at the end allows fewer than 1024 chunks of 64 KiB, that is less than 64 MiB.
    auto chunksSent = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", "/endless", [chunksSent](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [chunksSent](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            ++*chunksSent;
            return sink.write(chunk.data(), chunk.size());  // until the client goes away
        });
    });
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/net/zeros-16MiB.gz", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bomb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_LT(bomb.size(), 64u * 1024);  // 16 MiB once inflated
    server_.handle("GET", "/bomb", [bomb](const httplib::Request&, httplib::Response& res) {
        // The fixture bytes are already gzip data and are sent as they are; this header makes the
        // client inflate them.
        res.set_header("Content-Encoding", "gzip");
        res.set_content(bomb, "application/json");
    });
    server_.handle("GET", "/sized", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'y'), "text/plain");
    });

    struct Case {
        const char* what;
        std::string path;
        size_t limit;
        std::optional<size_t> bodySize;  // absent: error -1103
    };
    // The limit itself is still allowed: 1000 bytes pass a limit of 1000 and 1001 do not. The 16
    // MiB body likewise passes a limit of exactly 16 MiB but not the default one.
    const Case cases[] = {
        {"endless body", "/endless", HttpRequest::kDefaultMaxBodyBytes, std::nullopt},
        {"gzip answer inflating past the limit", "/bomb", HttpRequest::kDefaultMaxBodyBytes, std::nullopt},
        {"gzip answer within a larger limit", "/bomb", 16 * 1024 * 1024, 16 * 1024 * 1024},
        {"declared length one over", "/sized?n=1001", 1000, std::nullopt},
        {"declared length at the limit", "/sized?n=1000", 1000, 1000},
    };
    for (const auto& c : cases) {
        HttpRequest limited = request(c.path);
        // The limit belongs to the request, so the same /bomb answer can fail in one case and pass
        // in another.
        limited.maxBodyBytes = c.limit;
        Outcome outcome = fetch(limited);
        if (c.bodySize) {
            ASSERT_TRUE(outcome.body) << c.what;
            EXPECT_EQ(outcome.body->size(), *c.bodySize) << c.what;
            continue;
        }
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.error->code, plat::UrlError::kDataLengthExceedsMaximum) << c.what;
        EXPECT_FALSE(outcome.body) << c.what;
        EXPECT_FALSE(outcome.response) << c.what;
    }
    // The endless server was stopped, not read on: what it managed to send is the limit plus what the
    // loopback socket buffers hold (up to tens of MiB under autotuning), far below an endless read.
    EXPECT_LT(chunksSent->load(), 1024);

    // readContents keeps its own limit.
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/sized?n=1001"), 60, 1000), std::nullopt);
    // 60 is the time limit and 1000 the body limit, so a body of exactly 1000 bytes comes back
    // whole.
    EXPECT_EQ(plat::readContents(*Url::parse("https://api.example.test/sized?n=1000"), 60, 1000),
              std::string(1000, 'y'));

    // The scripted fake refuses the same way.
    auto fake = std::make_shared<plat::FakeHttpTransport>();
    // The rule's URL works as a prefix: it also answers the request for /any below.
    fake->respond("https://api.example.test/", 200, std::string(1001, 'z'));
    HttpRequest small = request("/any");
    small.maxBodyBytes = 1000;
    auto result = fake->perform(small, {});
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, plat::UrlError::kDataLengthExceedsMaximum);
}

// Trusting an extra authority adds to what the transport trusts: authorities added one after the
// other are all trusted.
TEST_F(HttpTest, ExtraAuthoritiesAddToTheTrustedOnes) {
    LoopbackHttpsServer second({"second.example.test"});
    second.trustIn(*transport_);
    server_.handle("GET", "/",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("one", "text/plain"); });
    second.handle("GET", "/",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("two", "text/plain"); });
    // The fixture added this server's authority before second added its own, so an addition that
    // replaced the earlier one would fail here.
    EXPECT_EQ(text(fetch(request("/")).body), "one");
    EXPECT_EQ(text(fetch(request("/", "second.example.test")).body), "two");
}

TEST_F(HttpTest, ALoopbackAuthorityIsTrustedForTheLoopbackAddressAlone) {
    server_.handle("GET", "/",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // The fixture's transport_ already trusts this authority for the host name, so a fresh
    // transport is needed to see the loopback-only rule by itself.
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    transport->trustForLoopbackOnly(server_.caPem());
    env_.env().http = transport;
    // Uses the address and the real port, as this transport has no host mapping yet.
    EXPECT_EQ(text(fetch(request("/", "127.0.0.1:" + std::to_string(server_.port()))).body), "ok");

    // The same server reached under a host name it has a certificate for: not trusted by that
    // authority, although the connection goes to loopback.
    plat::CurlHttpTransportTestAccess::mapHostToLoopback(*transport, "api.example.test", 443, server_.port());
    Outcome named = fetch(request("/"));
    ASSERT_TRUE(named.error);
    EXPECT_EQ(named.error->code, plat::UrlError::kServerCertificateUntrusted);
    // The one counted request is the first fetch; the named one ended in the handshake.
    EXPECT_EQ(server_.requestCount(), 1u);
}

// The fake answers from its script on its own queue; the session then hops to its private queue.
TEST(HttpSessionFakeTest, CompletesOnceOnTheSessionQueueAndKeepsTheCompletionAlive) {
    plat::TestEnv env;
    auto fake = std::make_shared<plat::FakeHttpTransport>();
    env.env().http = fake;
    // The final 1 limits this rule to one use. Attempt 0 therefore gets the 504, and attempt 1
    // falls through to the failure with -1001.
    fake->respond("https://api.example.test/pay", 504, "", {{"ecsPaymentId", "p1"}}, 1);
    fake->fail("https://api.example.test/pay", -1001);

    int calls = 0;
    auto keepAlive = std::make_shared<int>(7);
    // Tells whether the completion still exists: its lambda holds a copy of keepAlive, and the
    // test gives up its own reference after the loop.
    std::weak_ptr<int> watch = keepAlive;
    std::vector<Outcome> outcomes;
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto session = plat::HttpSession::ephemeral();
        HttpRequest post(*Url::parse("https://api.example.test/pay"));
        post.method = "POST";
        post.headers.set("ecsPaymentId", "");
        post.body = Bytes{'a', 'b'};
        // The lambda may fill local variables without a lock because the manual queues run it on
        // the test thread. session and task go out of scope after each pass, so the pending
        // request has to keep the completion by itself.
        auto task = session->dataTask(post, [&, keepAlive](auto body, auto response, auto error) {
            ++calls;
            outcomes.push_back(Outcome{std::move(body), std::move(response), std::move(error),
                                       plat::MainQueue::isMainThread(), plat::SerialQueue::current()});
        });
        task->resume();
        task->resume();  // a second resume sends nothing more
    }
    keepAlive.reset();
    EXPECT_FALSE(watch.expired()) << "the pending task must keep its completion alive";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fake->pendingCount(), 2u);
    // First of two hops: the fake answers both requests, which merely places the completions on
    // the session queues.
    EXPECT_EQ(fake->runAll(), 2u);
    EXPECT_EQ(calls, 0) << "completions wait for the session queue";
    // One queue per session, in order of creation, so index 0 belongs to attempt 0.
    auto sessionQueues = env.queues().serialQueues();
    ASSERT_EQ(sessionQueues.size(), 2u);
    EXPECT_EQ(env.queues().runAll(), 2u);
    // Nothing is left over, so the second resume on each task queued no further completion.
    EXPECT_EQ(env.queues().runAll(), 0u);
    ASSERT_EQ(calls, 2);
    // Once it has run, the completion is destroyed along with what it captured.
    EXPECT_TRUE(watch.expired());

    EXPECT_EQ(outcomes[0].response->status, 504);
    EXPECT_EQ(outcomes[0].response->header("ECSPAYMENTID"), "p1");
    ASSERT_TRUE(outcomes[0].body);
    EXPECT_TRUE(outcomes[0].body->empty());
    // (Manual queues run on the test thread, so "not main" is checked with real queues above.)
    EXPECT_EQ(outcomes[0].queue, sessionQueues[0].get());
    ASSERT_TRUE(outcomes[1].error);
    EXPECT_EQ(outcomes[1].error->code, -1001);
    EXPECT_FALSE(outcomes[1].body);
    EXPECT_EQ(outcomes[1].queue, sessionQueues[1].get());

    auto recorded = fake->requests();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].request.method, "POST");
    EXPECT_EQ(recorded[0].request.headers.get("ecsPaymentId"), "");
    EXPECT_EQ(recorded[0].request.body, (Bytes{'a', 'b'}));
    // No SessionConfig was given, so these are the session's defaults: a total limit of 150 and
    // redirects left alone.
    EXPECT_EQ(recorded[0].options.totalTimeout, 150);
    EXPECT_FALSE(recorded[0].options.followRedirects);
}

TEST(FakeHttpTransportTest, RulesMatchInOrderAndUnmatchedRequestsCannotConnect) {
    plat::FakeHttpTransport fake;
    plat::FakeHttpTransport::Rule getOnly;
    getOnly.method = "GET";
    getOnly.url = "https://h.test/file.json";
    getOnly.body = Bytes{'{', '}'};
    getOnly.times = 1;
    fake.addRule(getOnly);
    fake.respond("https://h.test/", 500, "fallback");
    HttpRequest get(*Url::parse("https://h.test/file.json"));
    HttpRequest post = get;
    post.method = "POST";
    EXPECT_EQ(text(fake.perform(get, {}).body), "{}");
    // The same GET now falls through to the broader rule, which matches by URL prefix and names no
    // method.
    EXPECT_EQ(text(fake.perform(get, {}).body), "fallback");  // the first rule is used up
    EXPECT_EQ(fake.perform(post, {}).response->status, 500);
    auto unmatched = fake.perform(HttpRequest(*Url::parse("https://other.test/")), {});
    ASSERT_TRUE(unmatched.error);
    EXPECT_EQ(unmatched.error->code, plat::UrlError::kCannotConnectToHost);
    // The request that matched no rule is recorded too: two GETs, one POST and the unmatched one
    // make four.
    EXPECT_EQ(fake.requestCount(), 4u);
    EXPECT_EQ(fake.pendingCount(), 0u);  // perform answers at once
}

TEST(HttpValueTest, HeaderListKeepsOrderAndReplacesInPlace) {
    plat::HeaderList headers;
    headers.set("Content-Type", "a");
    headers.set("User-Agent", "b");
    headers.set("ecsPaymentId", "");
    headers.set("content-type", "c");
    ASSERT_EQ(headers.entries().size(), 3u);
    // Names match without regard to case. Setting "content-type" changed the value to "c" but kept
    // the first spelling and position 0.
    EXPECT_EQ(headers.entries()[0], (std::pair<std::string, std::string>{"Content-Type", "c"}));
    EXPECT_EQ(headers.entries()[1].first, "User-Agent");
    EXPECT_EQ(headers.entries()[2], (std::pair<std::string, std::string>{"ecsPaymentId", ""}));
    // An empty value counts as present, which is different from the nullopt of a removed header.
    EXPECT_EQ(headers.get("ECSPAYMENTID"), "");
    headers.remove("user-agent");
    EXPECT_EQ(headers.get("User-Agent"), std::nullopt);
}

TEST(HttpValueTest, OnlyTheCurlTimeOutMapsTo1001) {
    // Sweeps the curl codes 1 to 99, and 28 alone may give -1001. The text search looks for a
    // substring, so a description that mentions -1001 for another code fails as well.
    for (int code = 1; code < 100; ++code) {
        plat::UrlError error = plat::UrlError::fromCurlCode(code);
        bool timedOut = code == 28;  // CURLE_OPERATION_TIMEDOUT
        EXPECT_EQ(error.code == -1001, timedOut) << code;
        EXPECT_EQ(error.description().find("-1001") != std::string::npos, timedOut) << error.description();
        EXPECT_NE(error.description().find("Code=" + std::to_string(error.code)), std::string::npos);
    }
}

TEST(HttpValueTest, InvalidHeaderIsRefusedNotSent) {
    plat::CurlHttpTransport transport;
    // A request that really went out to this port would be expected to fail with
    // kCannotConnectToHost. Getting kBadUrl shows that the header was rejected before any
    // connection was tried.
    HttpRequest bad(*Url::parse("https://127.0.0.1:1/"));
    // Sent as it stands, the line break would end this header and turn "Evil: 1" into a header of
    // its own.
    bad.headers.set("X-Injected", "a\r\nEvil: 1");
    plat::HttpResult result = transport.perform(bad, {});
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, plat::UrlError::kBadUrl);
}

}  // namespace
