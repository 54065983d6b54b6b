#include "platform/net/CurlHttpTransport.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <strings.h>
#include <cmath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/ProcessExit.h"

namespace plat {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    ProcessExit::watch();
}

// The most bytes of answer headers kept (all answers of a transfer together).
constexpr size_t kMaxHeaderBytes = 256 * 1024;

struct Transfer {
    Bytes body;
    size_t headerBytes = 0;
    size_t maxBody = 0;
    bool bodyTooLarge = false;
    std::vector<std::pair<std::string, std::string>> headers;
    const std::atomic<bool>* cancel = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > transfer->maxBody - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;  // stops the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    transfer->headerBytes += line.size();
    if (transfer->headerBytes > kMaxHeaderBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // stops the transfer
    }
    if (line.substr(0, 5) == "HTTP/") {
        transfer->headers.clear();  // a new answer (after 1xx or a followed redirect)
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        transfer->headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                       std::string(trimmed(line.substr(colon + 1))));
    }
    return size * count;
}

// Stops the transfer when its owner cancels it or the process begins to exit.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (ProcessExit::begun()) return 1;
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

bool validHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c <= ' ' || c == ':' || c == 127 || c == ';') return false;
    }
    return value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// The system's authorities (where libcurl looks for them; not with `systemToo` false) plus the PEM
// certificates of `pem`, in one store made once per set of extra authorities: every transfer then
// starts its TLS handshake without reading the system bundle again.
std::shared_ptr<X509_STORE> makeTrustStore(const std::string& pem, bool systemToo = true) {
    std::shared_ptr<X509_STORE> store(X509_STORE_new(), X509_STORE_free);
    if (!store) return nullptr;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    bool system = false;
    if (systemToo) {
        if (info && info->cainfo) system = X509_STORE_load_file(store.get(), info->cainfo) == 1;
        if (info && info->capath) system = X509_STORE_load_path(store.get(), info->capath) == 1 || system;
        if (!system) X509_STORE_set_default_paths(store.get());
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    while (bio) {
        X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
        if (!certificate) break;
        X509_STORE_add_cert(store.get(), certificate);
        X509_free(certificate);
    }
    ERR_clear_error();  // the end of the PEM text and already-known certificates read as errors
    // A certificate fills a cache (its extensions, its key identifiers) the first time a handshake
    // checks a chain with it; a handshake on another thread may then read that cache with nothing
    // ordering the read after the fill (ThreadSanitizer stops the process on it). Transfers on
    // other threads share this store: fill every cache now, on the thread that makes the store
    // under the transport's lock, so that nothing in the store is written once it is shared.
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store.get());
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        if (X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i)))
            X509_check_purpose(certificate, -1, 0);
    }
    ERR_clear_error();  // a certificate with a malformed extension is refused later, as before
    return store;
}

// Gives the TLS context the transport's trust store (`user`).
CURLcode useTrustStore(CURL*, void* sslContext, void* user) {
    auto* store = static_cast<X509_STORE*>(user);
    if (X509_STORE_up_ref(store) != 1) return CURLE_SSL_CERTPROBLEM;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslContext), store);
    return CURLE_OK;
}

UrlError invalidRequest(const char* reason) {
    UrlError error;
    error.code = UrlError::kBadUrl;
    error.reason = reason;
    return error;
}

}  // namespace

struct CurlHttpTransport::Workers {
    std::mutex mutex;  // guards running and next
    std::map<std::uint64_t, LibraryThread> running;
    std::uint64_t next = 0;

    // Lets go of a worker whose transfer has ended, from the worker's own thread (so no ended
    // thread waits to be joined, also by a transport that lives for the process); nothing when the
    // transport's destructor already took it.
    void letGo(std::uint64_t number) {
        LibraryThread ended;
        {
            std::lock_guard lock(mutex);
            auto found = running.find(number);
            if (found == running.end()) return;
            ended = std::move(found->second);
            running.erase(found);
        }
        ended.release();  // from its own thread: detached, it ends after the rest of its function
    }
};

CurlHttpTransport::CurlHttpTransport() : workers_(std::make_shared<Workers>()) { globalInit(); }

CurlHttpTransport::~CurlHttpTransport() {
    std::map<std::uint64_t, LibraryThread> workers;
    {
        std::lock_guard lock(workers_->mutex);
        workers.swap(workers_->running);
    }
    // Destroyed from a completion, the transport lets that worker go: it cannot join itself.
    for (auto& [number, worker] : workers) worker.release();
}

void CurlHttpTransport::trustForLoopbackOnly(std::string pem) {
    std::lock_guard lock(mutex_);
    if (!loopbackAuthorities_.empty() && loopbackAuthorities_.back() != '\n') loopbackAuthorities_ += '\n';
    loopbackAuthorities_ += pem;
    loopbackStore_.reset();
}

HttpResult CurlHttpTransport::perform(const HttpRequest& request, const TransferOptions& options) {
    HttpResult result;
    ProcessExit::Work work;
    if (!work.admitted()) {
        result.error = UrlError::fromCurlCode(CURLE_ABORTED_BY_CALLBACK);  // cancelled: the process exits
        return result;
    }
    std::shared_ptr<X509_STORE> trustStore;
    std::vector<std::string> connectTo;
    {
        std::lock_guard lock(mutex_);
        if (request.url.host() == kLoopbackAddress && !loopbackAuthorities_.empty()) {
            // Only the authorities given for this machine's own servers (no public one signs for
            // a loopback address).
            if (!loopbackStore_) loopbackStore_ = makeTrustStore(extraAuthorities_ + loopbackAuthorities_, false);
            trustStore = std::static_pointer_cast<X509_STORE>(loopbackStore_);
        } else {
            if (!extraAuthorities_.empty() && !trustStore_) trustStore_ = makeTrustStore(extraAuthorities_);
            trustStore = std::static_pointer_cast<X509_STORE>(trustStore_);
        }
        connectTo = connectTo_;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = UrlError::fromCurlCode(CURLE_FAILED_INIT);
        return result;
    }
    CURL* h = easy.get();
    Transfer transfer;
    transfer.cancel = options.cancel;
    transfer.maxBody = request.maxBodyBytes;

    curl_easy_setopt(h, CURLOPT_URL, request.url.absoluteString().c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Ephemeral: a new connection each time, nothing kept between transfers.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    // TLS: verification always on, 1.2 or later.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (trustStore) {
        // The transport's own store replaces the one libcurl would read from the system bundle.
        curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, useTrustStore);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, trustStore.get());
    }
    std::unique_ptr<curl_slist, SlistDeleter> connectList;
    for (const auto& entry : connectTo) {
        connectList.reset(curl_slist_append(connectList.release(), entry.c_str()));
    }
    if (connectList) curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectList.get());

    if (options.followRedirects) {
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }

    // Time-outs: `request.timeout` is the idle limit (also while connecting), the options give the total.
    if (request.timeout > 0) {
        long idle = std::max(1L, static_cast<long>(std::ceil(request.timeout)));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout * 1000));
    }
    if (options.totalTimeout > 0) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(options.totalTimeout * 1000)));
    }
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    // A declared length over the limit ends the transfer before any byte is read; the write
    // callback counts the decoded bytes whatever the server declares.
    if (request.method != "HEAD") {
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }

    // Method and body.
    const std::string& method = request.method;
    if (method.empty() || method.find_first_of(" \r\n\t") != std::string::npos) {
        result.error = invalidRequest("invalid request method");
        return result;
    }
    if (request.body) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS,
                         request.body->empty() ? "" : reinterpret_cast<const char*>(request.body->data()));
        if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
    } else if (method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // Headers in insertion order; "Name;" is curl's way to send a header with an empty value.
    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers.entries()) {
        if (!validHeader(name, value)) {
            result.error = invalidRequest("invalid request header");
            return result;
        }
        if (strcasecmp(name.c_str(), "Expect") == 0) hasExpect = true;
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList.reset(curl_slist_append(headerList.release(), line.c_str()));
    }
    if (!hasExpect) headerList.reset(curl_slist_append(headerList.release(), "Expect:"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    // Abandoned before it started (the transfer waited for a worker): nothing is sent.
    if (options.cancel && options.cancel->load()) {
        result.error = UrlError::fromCurlCode(CURLE_ABORTED_BY_CALLBACK);
        return result;
    }
    CURLcode code = curl_easy_perform(h);
    if (transfer.bodyTooLarge) {
        result.error = UrlError::bodyTooLarge();
        return result;
    }
    if (code != CURLE_OK) {
        result.error = UrlError::fromCurlCode(code);
        return result;
    }
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    response.url = effective ? Url::parse(effective) : std::nullopt;
    if (!response.url) response.url = request.url;
    response.headers = std::move(transfer.headers);
    result.response = std::move(response);
    result.body = std::move(transfer.body);
    return result;
}

void CurlHttpTransport::start(HttpRequest request, TransferOptions options, Completion done) {
    std::lock_guard lock(workers_->mutex);  // held until the worker is listed: its letGo finds it
    const std::uint64_t number = workers_->next++;
    workers_->running.emplace(
        number, LibraryThread([this, workers = workers_, number, request = std::move(request), options,
                               done = std::move(done)]() mutable {
            {
                ProcessExit::Work work;
                if (work.admitted()) {
                    HttpResult result = perform(request, options);
                    done(std::move(result));
                    done = nullptr;
                } else {
                    ProcessExit::keep(std::make_shared<Completion>(std::move(done)));  // the process exits
                }
            }
            workers->letGo(number);  // not through `this`: the completion may have destroyed it
        }));
}

std::shared_ptr<HttpTransport> httpTransportRef() {
    if (auto installed = Env::current().http) return installed;
    static plat::Permanent<std::shared_ptr<HttpTransport>> shared(std::make_shared<CurlHttpTransport>());
    return *shared;
}

HttpTransport& httpTransport() { return *httpTransportRef(); }

}  // namespace plat
