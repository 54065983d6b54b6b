/*
 * Joins items into one line, masks it and hands it to the platform console, doing nothing while
 * logging is off.
 */
#include "sdk/Util/SDKLogger.h"

#include "platform/foundation/Console.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Util/CardNumberMasking.h"

namespace vemo {

void SDKLogger::log(std::initializer_list<std::string> items, std::string_view separator, std::string_view terminator) {
    if (!Configuration::kActiveLog()) return;
    std::string line;
    for (const auto& item : items) {
        if (&item != items.begin()) line.append(separator);
        line.append(item);
    }
    // Masking runs on the joined line, so digits split across items are examined together; the
    // terminator is passed on unmasked.
    plat::Console::print({cleaned(line)}, "", terminator);
}

void SDKLogger::log(std::string_view item) {
    if (!Configuration::kActiveLog()) return;
    plat::Console::print({cleaned(item)});
}

std::string SDKLogger::cleaned(std::string_view text) { return maskCardNumbers(text); }

}  // namespace vemo
