// Card-number masking on arbitrary text: never crashes, masking twice changes nothing, and what
// it leaves of an ASCII text without escapes holds no unbroken run of 12 to 19 digits.
#include "sdk/Util/CardNumberMasking.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string masked = vemo::maskCardNumbers(text);
    if (vemo::maskCardNumbers(masked) != masked) std::abort();
    const bool plain = text.find('\\') == std::string_view::npos && std::all_of(text.begin(), text.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x80;
                       });
    size_t run = 0;
    for (size_t i = 0; i <= masked.size(); ++i) {
        if (i < masked.size() && masked[i] >= '0' && masked[i] <= '9') {
            ++run;
            continue;
        }
        if (plain && run >= 12 && run <= 19) std::abort();
        run = 0;
    }
    const std::string cut = vemo::maskCardNumbers(text, size / 2, "...");
    if (cut.size() > size / 2 * 3 + 64) std::abort();
    return 0;
}
