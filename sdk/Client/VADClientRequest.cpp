// Building the process-payment request: the JSON body and the device description.
#include "sdk/Client/VADClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Utf.h"
#include "sdk/Client/Core/UIDeviceModelName.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/SDKVersion.h"

namespace vemo {

std::map<std::string, std::string> VADClient::cleanPaymentObjectForProcessPayment(
    const std::map<std::string, std::string>& values) {
    std::map<std::string, std::string> cleaned;
    for (const auto& [key, value] : values) {
        if (!value.empty()) cleaned.emplace(key, value);
    }
    const auto installment = cleaned.find(DNAParserConstant::kFieldInstallmentNumber);
    if (installment != cleaned.end() && installment->second == "-1") cleaned.erase(installment);
    return cleaned;
}

std::optional<plat::Bytes> VADClient::constructProcessPaymentParams(const Payment& payment,
                                                                    const VADConfig& vadConfig) const {
    plat::Dict paymentForm;
    for (const auto& [key, value] : cleanPaymentObjectForProcessPayment(payment.paymentInfoDict)) {
        paymentForm.emplace(key, value);
    }
    plat::Dict body{
        {"paymentForm", std::move(paymentForm)},   {"clientVersion", "iOS - SDK -" + SDKVersion::current()},
        {"language", LanguageUtil::getLanguage()}, {"publicKey", vadConfig.publicKey()},
        {"formToken", vadConfig.formToken()},      {"wsUser", "iOS - SDK"},
    };
    if (auto device = vadConfig.deviceInfo()) body.emplace("device", std::move(*device));
    if (auto result = vadConfig.instructionResult()) body.emplace("instructionResult", std::move(*result));
    return plat::writeJson(plat::Any(std::move(body)));
}

std::string VADClient::convertToString(const plat::Any& value) {
    const auto bytes = plat::writeJson(value);
    if (!bytes) return std::string();
    return plat::decodeUtf8Strict(*bytes).value_or(std::string());
}

std::string VADClient::constructUserAgent() const {
    plat::Array osVersion;
    for (auto& piece : plat::split(UIDevice::systemVersion(), ".", true)) osVersion.emplace_back(std::move(piece));
    plat::Dict description{
        {"deviceName", UIDevice::modelName()},
        {"os", UIDevice::systemName()},
        {"osVersion", std::move(osVersion)},
        {"isMobile", true},
    };
    return convertToString(plat::Any(std::move(description)));
}

std::optional<plat::HttpRequest> VADClient::buildProcessPaymentRequest(const Payment& payment,
                                                                       const VADConfig& vadConfig) const {
    auto body = constructProcessPaymentParams(payment, vadConfig);
    if (!body) return std::nullopt;
    const std::string userAgent = constructUserAgent();

    plat::HttpRequest request(vadConfig.serverUrl());
    request.timeout = kDefaultRequestTimeout;
    request.method = "POST";
    request.body = std::move(*body);
    request.headers.set(std::string(kUserAgentHeader), userAgent);
    request.headers.set("Content-Type", "application/json; charset=utf-8");
    if (auto paymentId = vadConfig.ecsPaymentId()) request.headers.set(std::string(kECSPaymentIdHeaderKey), *paymentId);
    return request;
}

}  // namespace vemo
