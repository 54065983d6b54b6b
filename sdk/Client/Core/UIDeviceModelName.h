#pragma once
// The device as the payment request describes it: a readable model name from the machine
// identifier (`uname` machine field), the system name and the system version. Everything is read
// afresh from the installed device info (`plat::deviceInfo()`, injectable through plat::Env) on
// every call; nothing is kept.
// Stateless; any thread.

#include "platform/net/DeviceInfo.h"

#include <string>

namespace vemo {

struct UIDevice {
    UIDevice() = delete;

    // The model's name for the device's machine identifier ("iPhone10,3" gives "iPhone X",
    // "x86_64" gives "Simulator"); the identifier itself when the table does not list it.
    static std::string modelName();
    // The same for a given raw machine field: every non-zero byte of all 256 is taken, zero bytes
    // inside the field are skipped, not taken as its end.
    static std::string modelName(const plat::DeviceInfo::Machine& machine);
    // The name for an identifier already read ("" stays "").
    static std::string modelNameForIdentifier(const std::string& identifier);

    static std::string systemName();
    static std::string systemVersion();
};

}  // namespace vemo
