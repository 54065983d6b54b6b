// JSON reader on arbitrary bytes: never crashes, and whatever it accepts writes back to text that
// reads as the same value.
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Bytes bytes(data, data + size);
    auto value = plat::parseJson(bytes, plat::JsonRead::AllowFragments);
    if (!value) return 0;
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
