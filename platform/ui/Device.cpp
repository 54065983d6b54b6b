/*
 * Keeps one shared device value and announces orientation changes; the idiom setter posts nothing.
 */
#include "platform/ui/Device.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"

namespace plat::ui {

Device& Device::current() {
    static plat::Permanent<Device> device;
    static const plat::detail::RegisteredReset reset([] { *device = Device(); });
    return *device;
}

void Device::setOrientation(DeviceOrientation orientation) {
    PLAT_UI_MAIN();
    if (orientation == orientation_) return;
    // Stored before posting, so an observer that reads the device from its callback sees the new
    // orientation.
    orientation_ = orientation;
    NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

}  // namespace plat::ui
