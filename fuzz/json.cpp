// JSON reader on arbitrary bytes: never crashes, accepts exactly what the reference reader accepts
// and reads the same value, and whatever it accepts writes back to text that reads as the same value.
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"
#include "platform/foundation/JsonReference.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Bytes bytes(data, data + size);
    auto value = plat::parseJson(bytes, plat::JsonRead::AllowFragments);
    const auto* text = reinterpret_cast<const char*>(data);
    auto reference = plat::parseJsonReference(text, text + size);
    if (value.has_value() != reference.has_value()) std::abort();
    if (!value) return 0;
    if (!(*value == *reference)) std::abort();
    (void)value->description();
    if (value->asDict()) {
        plat::JsonDecoder decoder(*value, {.wholeFractionsAsIntegers = true});
        for (auto& [key, member] : *value->asDict()) {
            try {
                (void)decoder.decodeIfPresent<std::uint64_t>(key);
            } catch (const plat::DecodeError&) {}
        }
    }
    for (auto options : {plat::JsonWrite::None, plat::JsonWrite::Pretty | plat::JsonWrite::HtmlSafe}) {
        auto written = plat::writeJson(*value, options);
        if (!written) std::abort();  // everything the reader produces is writable
        auto again = plat::parseJson(*written, plat::JsonRead::AllowFragments);
        if (!again || !(*again == *value)) std::abort();
    }
    return 0;
}
