/*
 * Reads the device's names from uname() afresh on each call, so the methods share no state and
 * need no lock.
 */
#include "platform/net/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstring>

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

namespace plat {

namespace {
struct utsname readUname() {
    struct utsname names {};
    // After a failure the fields are all zero, so the texts come out empty.
    if (uname(&names) != 0) std::memset(&names, 0, sizeof names);
    return names;
}
// strnlen stops at the field's end even when no zero byte ends the text.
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
    // The smaller size bounds the copy; bytes past the system's field keep the zeros from
    // `machine{}`.
    std::memcpy(machine.data(), names.machine, std::min(machine.size(), sizeof names.machine));
    return machine;
}

DeviceInfo& deviceInfo() {
    if (auto installed = Env::current().device) return *installed;
    static plat::Permanent<UnameDeviceInfo> shared;
    return *shared;
}

}  // namespace plat
