#include "platform/net/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstring>

#include "platform/foundation/Env.h"

namespace plat {

namespace {
struct utsname readUname() {
    struct utsname names {};
    if (uname(&names) != 0) std::memset(&names, 0, sizeof names);
    return names;
}
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

std::string UnameDeviceInfo::systemName() {
    auto names = readUname();
    return fieldText(names.sysname, sizeof names.sysname);
}

std::string UnameDeviceInfo::systemVersion() {
    auto names = readUname();
    return fieldText(names.release, sizeof names.release);
}

DeviceInfo::Machine UnameDeviceInfo::unameMachine() {
    auto names = readUname();
    Machine machine{};
    std::memcpy(machine.data(), names.machine, std::min(machine.size(), sizeof names.machine));
    return machine;
}

std::string FakeDeviceInfo::systemName() {
    std::lock_guard lock(mutex_);
    return systemName_;
}

std::string FakeDeviceInfo::systemVersion() {
    std::lock_guard lock(mutex_);
    return systemVersion_;
}

DeviceInfo::Machine FakeDeviceInfo::unameMachine() {
    std::lock_guard lock(mutex_);
    return machine_;
}

void FakeDeviceInfo::setSystemName(std::string name) {
    std::lock_guard lock(mutex_);
    systemName_ = std::move(name);
}

void FakeDeviceInfo::setSystemVersion(std::string version) {
    std::lock_guard lock(mutex_);
    systemVersion_ = std::move(version);
}

void FakeDeviceInfo::setMachine(std::string_view machine) {
    std::lock_guard lock(mutex_);
    machine_.fill(0);
    std::memcpy(machine_.data(), machine.data(), std::min(machine.size(), machine_.size()));
}

void FakeDeviceInfo::setMachineBytes(const Machine& machine) {
    std::lock_guard lock(mutex_);
    machine_ = machine;
}

DeviceInfo& deviceInfo() {
    if (auto installed = Env::current().device) return *installed;
    static UnameDeviceInfo shared;
    return shared;
}

}  // namespace plat
