#include <vemo/VemoResponse.h>

#include "platform/foundation/Any.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Utf.h"

namespace vemo {

VemoResponse::VemoResponse(const plat::Any& value) {
    if (!plat::isValidJsonObject(value)) return;
    if (auto bytes = plat::writeJson(value, plat::JsonWrite::Pretty)) responseData_ = std::move(*bytes);
}

std::string VemoResponse::getResponseDataString() const {
    // The exact JSON text: removing backslashes would corrupt escaped quotes, such as those of the
    // signed "qx-answer" (JSON inside JSON), and break the signature check.
    return plat::decodeUtf8Strict(responseData_).value_or("");
}

std::vector<std::uint8_t> VemoResponse::getResponseData() const { return responseData_; }

}  // namespace vemo
