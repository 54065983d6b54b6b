/*
 * Keeps three device values behind one mutex and returns them by copy, so a reader racing with a
 * setter gets the old value or the new one, not a mixture.
 */
#include "platform/testing/FakeDeviceInfo.h"

#include <algorithm>
#include <cstring>

namespace plat {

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
    // Clears the old name first: writing "arm" over "x86_64" would otherwise leave "arm_64". A
    // name that fills the whole field has no zero after it.
    machine_.fill(0);
    std::memcpy(machine_.data(), machine.data(), std::min(machine.size(), machine_.size()));
}

void FakeDeviceInfo::setMachineBytes(const Machine& machine) {
    std::lock_guard lock(mutex_);
    machine_ = machine;
}

}  // namespace plat
