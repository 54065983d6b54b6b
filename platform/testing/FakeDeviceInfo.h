#pragma once
// Test support: device values a test sets; defaults "Linux", "6.1.0-13-amd64", "x86_64".
// Thread-safety: any thread.

#include <mutex>
#include <string>
#include <string_view>

#include "platform/net/DeviceInfo.h"

namespace plat {

class FakeDeviceInfo : public DeviceInfo {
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
    std::mutex mutex_;  // guards the three values
    std::string systemName_ = "Linux";
    std::string systemVersion_ = "6.1.0-13-amd64";
    Machine machine_{'x', '8', '6', '_', '6', '4'};
};

}  // namespace plat
