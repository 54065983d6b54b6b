#include "sdk/Util/SDKLogger.h"

#include "platform/foundation/Console.h"
#include "sdk/Configurations/Configuration.h"

namespace vemo {

void SDKLogger::log(std::initializer_list<std::string> items, std::string_view separator, std::string_view terminator) {
    if (!Configuration::kActiveLog()) return;
    plat::Console::print(items, separator, terminator);
}

void SDKLogger::log(std::string_view item) {
    if (!Configuration::kActiveLog()) return;
    plat::Console::print({std::string(item)});
}

}  // namespace vemo
