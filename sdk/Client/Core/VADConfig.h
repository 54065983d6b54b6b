#pragma once
// What the payment-server client needs to know about one payment besides the payment data: the
// merchant's public key, the formToken, the shop name, the DNA's API version and payment mode, the
// card-scanning option, and the address of the process-payment service, derived once at
// construction from the platform identifier at the head of the formToken (for a test-mode payment
// made with a test key, the host's loopback simulator when it named one: LoopbackTestServer.h). It
// also carries the values that change while the payment runs: the browser data for 3-D Secure
// (`deviceInfo`), the result of the 3-D Secure page (`instructionResult`), the payment identifier
// the server sends with an authentication request (`ecsPaymentId`), and whether an attempt may
// have reached the server unanswered (`unansweredFailure`).
//
// Ownership: the engine handler makes one per payment (held by plat::Ref) and shares it with the
// form generators of that payment; the client reads it per request and keeps it no longer than
// the answer of that request.
// It also holds the payment's sensitive values (sdk/Util/SensitiveValues.h): the formToken from
// construction on, and what `protect` adds (the values sent, saved cards' token ids), redacted from
// every error event and console line for as long as the configuration lives.
// Thread-safety: the construction values are fixed after construction and may be read from any
// thread; the changing values are guarded, since the form generator writes them on the main
// queue while requests are built and answers handled on networking callback queues; `protect` may
// be called from any thread.

#include "platform/foundation/Any.h"
#include "platform/foundation/Url.h"
#include "sdk/Client/Core/UnansweredFormTokens.h"
#include "sdk/Model/DNA/PaymentMode.h"
#include "sdk/Util/SensitiveValues.h"

#include <vemo/VemoError.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vemo {

class VADConfig {
public:
    static constexpr std::string_view kAPIVersionMarker = "###API_VERSION###";
    static constexpr std::string_view endpoint = "api-payment/###API_VERSION###/Charge/Public/ProcessPayment/2";

    // Throws VemoMobError "MOB_999" when the server address cannot be derived: no platform
    // identifier (formToken of two characters or fewer), an unknown platform ("MOB_DETAIL_007"),
    // a domain that is not HTTPS ("MOB_DETAIL_008", after one "Domain not secure" event), or an
    // address that is not a valid URL (an empty API version counts as one). Sets the error-report
    // extras "formToken" (always, first) and "serverUrl" (on success).
    VADConfig(std::string publicKey, std::string apiVersion, std::string formToken, std::string shopName,
              PaymentMode mode, bool isCardScanEnabled);

    VADConfig(const VADConfig&) = delete;
    VADConfig& operator=(const VADConfig&) = delete;

    const std::string& publicKey() const { return publicKey_; }
    const std::string& apiVersion() const { return apiVersion_; }
    const std::string& formToken() const { return formToken_; }
    const std::string& shopName() const { return shopName_; }
    PaymentMode mode() const { return mode_; }
    const plat::Url& serverUrl() const { return *serverUrl_; }
    bool isCardScanEnabled() const { return isCardScanEnabled_; }

    std::optional<plat::Dict> deviceInfo() const;
    void setDeviceInfo(std::optional<plat::Dict> value);
    std::optional<plat::Dict> instructionResult() const;
    void setInstructionResult(std::optional<plat::Dict> value);
    std::optional<std::string> ecsPaymentId() const;
    void setEcsPaymentId(std::optional<std::string> value);

    // Clears `instructionResult`, then `ecsPaymentId`; `deviceInfo` and the unanswered failure stay.
    void clean();

    // The last failure of an attempt of this payment that may have reached the server without
    // bringing a usable answer (ErrorCodes.h), whatever call or form sent it, or else the one the
    // process remembers for this formToken from an earlier payment (UnansweredFormTokens.h). From
    // then on the server's double-submit answer to any later attempt is no refusal: the server may
    // hold the payment (VADClient).
    std::optional<VemoError> unansweredFailure() const;

    // The payment's sending as its end finds it.
    struct Sending {
        bool attemptOut = false;  // an attempt had left and its outcome was not settled
        std::optional<VemoError> unansweredFailure;
    };
    // An attempt is about to leave: false once the payment has ended (nothing may be sent then).
    // Otherwise the attempt is out until `attemptSettled`; `cancel` abandons its transfer when the
    // payment ends first.
    bool beginAttempt(std::function<void()> cancel);
    // The attempt out came back without taking the payment (an error, an authentication request):
    // `failure` when it may have reached the server without a usable answer (remembered for the
    // payment and, by its formToken, for the process). An accepted payment's attempt is never
    // settled: its end may still be taken by a close, which then says the server may hold it.
    void attemptSettled(std::optional<VemoError> failure);
    // The payment has ended: no attempt is sent from now on, the attempt out is abandoned, and what
    // the payment had sent is returned. Any thread.
    Sending endPayment();
    // What the payment has sent so far, ending nothing.
    Sending sending() const;

    // Keeps a value of this payment (a saved card's token id) out of events and console lines.
    void protect(std::string_view value) const;
    // The same for the values of the payment's data (field name to text) that come from the payer:
    // all but the brand, the installment count, the registration flag and the document type.
    void protect(const std::map<std::string, std::string>& paymentValues) const;

private:
    static plat::Url getServerUrl(const std::string& publicKey, const std::string& formToken,
                                  const std::string& apiVersion, PaymentMode mode);

    std::string publicKey_;
    std::string apiVersion_;
    std::string formToken_;
    UnansweredFormTokens::Digest formTokenDigest_{};
    std::string shopName_;
    PaymentMode mode_;
    std::optional<plat::Url> serverUrl_;  // always set once construction has succeeded
    bool isCardScanEnabled_;

    // Guards the fields below it (deviceInfo_ to ended_), set on the networking queues and read on
    // the main queue.
    mutable std::mutex mutex_;
    std::optional<plat::Dict> deviceInfo_;
    std::optional<plat::Dict> instructionResult_;
    std::optional<std::string> ecsPaymentId_;
    std::optional<VemoError> unansweredFailure_;
    std::function<void()> cancelAttempt_;  // set while an attempt is out
    bool attemptOut_ = false;
    bool ended_ = false;

    const std::shared_ptr<SensitiveValues> sensitiveValues_ = SensitiveValues::create();
};

}  // namespace vemo
