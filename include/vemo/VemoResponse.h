#pragma once
// The result data handed to the app: the only argument of the success callback and the optional
// second argument of the error callback. It keeps the JSON text of the value it was built from
// (pretty-printed, UTF-8) and gives it back as bytes or as text. On success the value is the
// payment server's signed answer: "qx-hash", "qx-hash-algorithm", "qx-answer-type", "qx-answer".
// Immutable after construction: safe to read from any thread.

#include <cstdint>
#include <string>
#include <vector>

#include <vemo/VemoExport.h>

namespace vemo {

class VEMO_EXPORT VemoResponse {
public:
    // A response holding `responseData` as given: the library passes the JSON text of the value it
    // received (empty when that value cannot be written as a JSON document); a host may build one
    // to test its own callbacks.
    explicit VemoResponse(std::vector<std::uint8_t> responseData = {});

    // The JSON text exactly as stored ("" when the bytes are not valid UTF-8). It is valid JSON:
    // escapes such as \" and \/ are kept, so a signed "qx-answer" can be checked byte for byte.
    std::string getResponseDataString() const;
    // A copy of the stored bytes (empty when nothing could be written).
    std::vector<std::uint8_t> getResponseData() const;

private:
    std::vector<std::uint8_t> responseData_;
};

}  // namespace vemo
