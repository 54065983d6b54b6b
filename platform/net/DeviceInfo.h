#pragma once
// What the library tells the payment server about the device (`Env::device`), read afresh per
// request. `unameMachine` is the raw 256-byte `utsname.machine` field; readers walk all of it and
// skip the zero bytes.
// Thread-safety: every implementation may be called from any thread.

#include <array>
#include <string>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT DeviceInfo {
public:
    using Machine = std::array<char, 256>;

    virtual ~DeviceInfo() = default;
    virtual std::string systemName() = 0;  // "Linux"
    virtual std::string systemVersion() = 0;  // "6.1.0-13-amd64", sent unchanged
    virtual Machine unameMachine() = 0;  // "x86_64" followed by zero bytes
};

// Linux: `uname()` sysname, release and machine.
class PLAT_EXPORT UnameDeviceInfo : public DeviceInfo {
public:
    std::string systemName() override;
    std::string systemVersion() override;
    Machine unameMachine() override;
};

// The installed device info: `Env::current().device`, or a shared UnameDeviceInfo.
PLAT_EXPORT DeviceInfo& deviceInfo();

}  // namespace plat
