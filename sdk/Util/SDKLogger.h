#pragma once
// Console log of the library: lines are written only when the SDK bundle's configuration turns
// logging on (`Configuration::kActiveLog()`), through the platform console (plat::Console).
// Every line has its card numbers masked (sdk/Util/CardNumberMasking.h) on its way out, whatever
// the caller passed. Lines hold the library's own words and the messages of error events, which
// carry the payer's values redacted already (sdk/Util/ErrorTracker.h); a line is not redacted
// again, so the library's own figures stay whole.
// Thread-safety: may be called from any thread; one call writes one whole line.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vemo {

class SDKLogger {
public:
    // The items separated by `separator` and followed by `terminator`.
    static void log(std::initializer_list<std::string> items, std::string_view separator = " ",
                    std::string_view terminator = "\n");
    // One text item: exactly that text and a line break.
    static void log(std::string_view item);
    // The text as a console line shows it: card numbers masked.
    static std::string cleaned(std::string_view text);
};

}  // namespace vemo
