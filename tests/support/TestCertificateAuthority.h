#pragma once
// A throw-away certificate authority for loopback HTTPS tests, made fresh in memory (OpenSSL,
// P-256 keys, valid from an hour ago for two days). It issues server certificates for any host
// names; 127.0.0.1 is always among the subject alternative names. Tests install `certificatePem()`
// as a trusted authority in the HTTP transport under test; nothing is written to disk.
// Thread-safety: construct on one thread; const calls from any thread.

#include <memory>
#include <string>
#include <vector>

namespace vemo::test {

class TestCertificateAuthority {
public:
    struct Issued {
        std::string certificatePem;
        std::string privateKeyPem;
    };

    explicit TestCertificateAuthority(std::string commonName = "Vemo Loopback Test Authority");
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // The authority's own certificate (PEM).
    const std::string& certificatePem() const { return certificatePem_; }

    // A server certificate signed by this authority for `hostNames` (DNS names or IP literals)
    // plus 127.0.0.1.
    Issued issue(const std::vector<std::string>& hostNames) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string certificatePem_;
};

}  // namespace vemo::test
