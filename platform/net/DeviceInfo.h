#pragma once
// What the library tells the payment server about the device (`Env::device`), read afresh per
// request. `unameMachine` is the raw 256-byte `utsname.machine` field; readers walk all of it and
// skip the zero bytes.
// Thread-safety: every implementation may be called from any thread.

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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

// Settable values; defaults "Linux", "6.1.0-13-amd64", "x86_64".
class PLAT_EXPORT FakeDeviceInfo : public DeviceInfo {
public:
    std::string systemName() override;
    std::string systemVersion() override;
    Machine unameMachine() override;

    void setSystemName(std::string name);
    void setSystemVersion(std::string version);
    // Copies up to 256 bytes of `machine`; the rest is zero.
    void setMachine(std::string_view machine);
    // Sets the raw field as it is (for readers that must skip zero bytes in the middle).
    void setMachineBytes(const Machine& machine);

private:
    std::mutex mutex_;
    std::string systemName_ = "Linux";
    std::string systemVersion_ = "6.1.0-13-amd64";
    Machine machine_{'x', '8', '6', '_', '6', '4'};
};

// The installed device info: `Env::current().device`, or a shared UnameDeviceInfo.
PLAT_EXPORT DeviceInfo& deviceInfo();

}  // namespace plat
