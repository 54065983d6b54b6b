/*
 * Builds a throw-away two-level certificate chain in memory and serves HTTPS with it on a loopback
 * port. The constructor makes the authority first, signs the server certificate with it, exports
 * the authority as PEM, then hands both certificates to the TLS context and binds the socket. A
 * failed check throws, so a constructed server already has its port. Listening begins in start,
 * and stop or the destructor ends it.
 */
#include "tools/sim/SimServer.h"

#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace vemo::sim {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("simulator TLS set-up failed: ") + what);
}

KeyPtr makeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// Builds one extension from OpenSSL's text syntax. "hash" is computed from the public key of cert
// and "keyid" is taken from the issuer's key identifier, so the key must be set before this runs.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the original is still freed here; -1 appends it at the end.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A null issuer makes a self-signed authority, for which the caller passes one key as both key and
// issuerKey; otherwise issuer signs a server certificate.
CertPtr makeCertificate(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer,
                        EVP_PKEY* issuerKey) {
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (!issuer) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
        addExtension(cert.get(), signer, NID_subject_alt_name, ("DNS:" + commonName + ",IP:127.0.0.1").c_str());
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "signature");
    return cert;
}

std::string toPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The data pointer refers to the BIO's own buffer, so the bytes are copied before BIO_free.
    std::string pem(data, static_cast<size_t>(length));
    BIO_free(bio);
    return pem;
}

}  // namespace

struct SimServer::Tls {
    KeyPtr authorityKey;
    CertPtr authority;
    KeyPtr serverKey;
    CertPtr serverCert;
};

SimServer::SimServer(std::string host) : host_(std::move(host)), tls_(std::make_unique<Tls>()) {
    tls_->authorityKey = makeKey();
    tls_->authority = makeCertificate(tls_->authorityKey.get(), "Vemo simulator test authority", 1, nullptr,
                                      tls_->authorityKey.get());
    tls_->serverKey = makeKey();
    tls_->serverCert =
        makeCertificate(tls_->serverKey.get(), host_, 2, tls_->authority.get(), tls_->authorityKey.get());
    authorityPem_ = toPem(tls_->authority.get());

    Tls* tls = tls_.get();
    server_ = std::make_unique<httplib::SSLServer>([tls](SSL_CTX& ctx) {
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
        // The context takes its own reference to the certificate and the key, but takes over the
        // extra chain certificate, hence the duplicate.
        return SSL_CTX_use_certificate(&ctx, tls->serverCert.get()) == 1 &&
               SSL_CTX_use_PrivateKey(&ctx, tls->serverKey.get()) == 1 &&
               SSL_CTX_add_extra_chain_cert(&ctx, X509_dup(tls->authority.get())) == 1;
    });
    check(server_->is_valid(), "server context");
    port_ = server_->bind_to_any_port("127.0.0.1");
    check(port_ > 0, "bind to 127.0.0.1");
}

SimServer::~SimServer() { stop(); }

httplib::Server& SimServer::http() { return *server_; }

void SimServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping before the listener runs would be lost, so wait until it runs (start-up only).
    while (!server_->is_running()) std::this_thread::yield();
}

// A second call, such as the destructor's after an explicit stop, finds the thread no longer
// joinable and skips the join.
void SimServer::stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace vemo::sim
