#include <vemo/VemoResponse.h>

#include "platform/foundation/Json.h"
#include "platform/foundation/Utf.h"
#include "sdk/CallBack/VemoResponseMaker.h"

namespace vemo {

VemoResponse::VemoResponse(std::vector<std::uint8_t> responseData) : responseData_(std::move(responseData)) {}

VemoResponse makeVemoResponse(const plat::Any& value) {
    if (!plat::isValidJsonObject(value)) return VemoResponse();
    auto bytes = plat::writeJson(value, plat::JsonWrite::Pretty);
    return VemoResponse(bytes ? std::move(*bytes) : std::vector<std::uint8_t>());
}

std::string VemoResponse::getResponseDataString() const {
    // The exact JSON text: removing backslashes would corrupt escaped quotes, such as those of the
    // signed "qx-answer" (JSON inside JSON), and break the signature check.
    return plat::decodeUtf8Strict(responseData_).value_or("");
}

std::vector<std::uint8_t> VemoResponse::getResponseData() const { return responseData_; }

}  // namespace vemo
