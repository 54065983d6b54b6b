/*
 * Holds the state of one payment: values fixed at construction, including the service address, and
 * changing values behind one mutex. An attempt passes through beginAttempt and attemptSettled,
 * while endPayment closes the gate for later attempts and cancels the one still out. Failures that
 * may have reached the server are kept both here and in the process-wide registry, and
 * unansweredFailure consults them in that order. The registry is called only while this object's
 * mutex is free, so the two locks are never nested.
 */
#include "sdk/Client/Core/VADConfig.h"

#include "platform/foundation/Strings.h"
#include "sdk/Client/Core/LoopbackTestServer.h"
#include "sdk/Client/Core/UnansweredFormTokens.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Configurations/EnvironmentValidator.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"

#include <vemo/VemoMobError.h>

#include <utility>

namespace vemo {

// The token is registered as sensitive before any other step, so that it is already known when a
// later step reports an error. The address comes last because deriving it can throw and needs the
// other values in place.
VADConfig::VADConfig(std::string publicKey, std::string apiVersion, std::string formToken, std::string shopName,
                     PaymentMode mode, bool isCardScanEnabled)
    : mode_(mode), isCardScanEnabled_(isCardScanEnabled) {
    // A formToken pays for its payment: events carry its fingerprint only.
    sensitiveValues_->add(formToken);
    if (!formToken.empty()) ErrorTracker::addExtra("formToken", EventRedaction::fingerprint(formToken));
    publicKey_ = std::move(publicKey);
    apiVersion_ = std::move(apiVersion);
    formToken_ = std::move(formToken);
    // Reads the member, because the parameter has just been moved from.
    formTokenDigest_ = UnansweredFormTokens::digestOf(formToken_);
    shopName_ = std::move(shopName);
    serverUrl_ = getServerUrl(publicKey_, formToken_, apiVersion_, mode_);
}

// Picks the host, checks it, then fills the API version into the endpoint path. Every failure
// leaves by an exception, so a returned address has passed all the checks.
plat::Url VADConfig::getServerUrl(const std::string& publicKey, const std::string& formToken,
                                  const std::string& apiVersion, PaymentMode mode) {
    const auto platformId = std::make_shared<DNAGenerator>()->extractPlatformId(formToken);
    if (!platformId) throw VemoMobError(ErrorType::kUnexpectedError);

    // The simulator on this machine, when the host named one, serves a payment made with a test
    // key whose description is in test mode: the description alone (protected by a checksum only)
    // never sends a payment of a production key there, nor does a test key alone.
    const bool testPayment = mode == PaymentMode::test && EnvironmentValidator::isTestKey(publicKey);
    // Without a simulator, a test payment goes to the domain of its platform like any other.
    const auto simulator = testPayment ? LoopbackTestServer::current() : std::nullopt;
    const std::string domain = simulator ? simulator->origin() : Configuration::getDomainByIdentify(*platformId);
    // An unknown platform is signalled by this marker string, not by an empty result. It has to be
    // caught before the HTTPS check, which would otherwise report it as an insecure domain.
    if (domain == Configuration::kInvalidPlatformMapping) {
        throw VemoMobError(ErrorType::kUnexpectedError, DetailErrorType::kInvalidDomain);
    }
    if (!plat::hasPrefix(plat::toLower(domain), "https://")) {
        VemoMobError error(ErrorType::kUnexpectedError, DetailErrorType::kDomainNotSecure);
        ErrorTracker::send("VADConfig", "Domain not secure", 1,
                           {{std::string(Configuration::kInvalidPlatformMapping), domain}}, error);
        throw error;
    }
    // The version is one path segment: percent-encoded, it can add no segment, query or fragment.
    if (apiVersion.empty()) throw VemoMobError(ErrorType::kUnexpectedError);
    // With the version "V4" the path becomes "api-payment/V4/Charge/Public/ProcessPayment/2".
    const std::string path = plat::replaceAll(endpoint, kAPIVersionMarker, plat::percentEncodePathSegment(apiVersion));
    const auto url = plat::Url::parse(domain + "/" + path);
    if (!url) throw VemoMobError(ErrorType::kUnexpectedError);
    ErrorTracker::addExtra("serverUrl", url->absoluteString());
    return *url;
}

// Returns a copy made under the lock, so the caller can go on using it while another thread sets a
// new value. The other guarded getters do the same.
std::optional<plat::Dict> VADConfig::deviceInfo() const {
    std::lock_guard lock(mutex_);
    return deviceInfo_;
}

void VADConfig::setDeviceInfo(std::optional<plat::Dict> value) {
    std::lock_guard lock(mutex_);
    deviceInfo_ = std::move(value);
}

std::optional<plat::Dict> VADConfig::instructionResult() const {
    std::lock_guard lock(mutex_);
    return instructionResult_;
}

void VADConfig::setInstructionResult(std::optional<plat::Dict> value) {
    std::lock_guard lock(mutex_);
    instructionResult_ = std::move(value);
}

std::optional<std::string> VADConfig::ecsPaymentId() const {
    std::lock_guard lock(mutex_);
    return ecsPaymentId_;
}

void VADConfig::setEcsPaymentId(std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    ecsPaymentId_ = std::move(value);
}

// Each setter takes the non-recursive mutex itself, so it must not be held here. Another thread
// may briefly see the result cleared and the identifier still set.
void VADConfig::clean() {
    setInstructionResult(std::nullopt);
    setEcsPaymentId(std::nullopt);
}

// The inner scope releases the mutex before the registry takes its own. Callers must not hold the
// mutex either.
std::optional<VemoError> VADConfig::unansweredFailure() const {
    {
        std::lock_guard lock(mutex_);
        if (unansweredFailure_) return unansweredFailure_;
    }
    return UnansweredFormTokens::failureOf(formTokenDigest_);
}

// The check and the registration share one lock with the step in endPayment that sets ended_. So
// either this attempt is refused, or endPayment finds its cancel function.
bool VADConfig::beginAttempt(std::function<void()> cancel) {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    attemptOut_ = true;
    cancelAttempt_ = std::move(cancel);
    return true;
}

// The registry copies the failure before the last line moves it away. Clearing the flag and
// storing the failure under one lock means a reader who sees the attempt settled also finds its
// failure. Without a failure, an earlier one stays.
void VADConfig::attemptSettled(std::optional<VemoError> failure) {
    if (failure) UnansweredFormTokens::remember(formTokenDigest_, *failure);
    std::lock_guard lock(mutex_);
    attemptOut_ = false;
    cancelAttempt_ = nullptr;
    if (failure) unansweredFailure_ = std::move(failure);
}

// The cancel function is taken out under the lock but run after it, since a cancel that led back
// to attemptSettled would deadlock. The failure is read before cancelling, so it reflects the
// state before the cancel takes effect. A second call cancels nothing, yet still reports an
// attempt that has not settled.
VADConfig::Sending VADConfig::endPayment() {
    std::function<void()> cancel;
    Sending sent;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        cancel = std::exchange(cancelAttempt_, nullptr);
        sent.attemptOut = attemptOut_;
    }
    sent.unansweredFailure = unansweredFailure();
    if (cancel) cancel();
    return sent;
}

// Reads the flag before the failure: an attempt that settles in between can appear as both out and
// failed, but its failure is not missed.
VADConfig::Sending VADConfig::sending() const {
    Sending sent;
    {
        std::lock_guard lock(mutex_);
        sent.attemptOut = attemptOut_;
    }
    sent.unansweredFailure = unansweredFailure();
    return sent;
}

void VADConfig::protect(std::string_view value) const { sensitiveValues_->add(value); }

// Fields are skipped by name, not by value, so the same text under another field name is still
// protected.
void VADConfig::protect(const std::map<std::string, std::string>& paymentValues) const {
    for (const auto& [key, value] : paymentValues) {
        // The library's own choices, not the payer's data.
        if (key == DNAParserConstant::kBrand || key == DNAParserConstant::kFieldInstallmentNumber ||
            key == DNAParserConstant::kFieldDoRegister || key == DNAParserConstant::kFieldIdentityDocumentType) {
            continue;
        }
        sensitiveValues_->add(value);
    }
}

}  // namespace vemo
