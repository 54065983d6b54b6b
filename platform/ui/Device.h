#pragma once
// The device: orientation and idiom. Settable; a change of orientation posts
// "UIDeviceOrientationDidChangeNotification" on the default notification centre (sender: none).
// `OrientationMask` is the set of interface orientations an app or a screen supports.
// Main thread only.

#include <string>

#include "platform/foundation/Export.h"

namespace plat::ui {

enum class DeviceOrientation {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeLeft = 3,
    landscapeRight = 4,
    faceUp = 5,
    faceDown = 6
};
enum class UserInterfaceIdiom { phone, pad };

// Interface-orientation bits; "contains portrait" means the upright bit.
enum OrientationMask : unsigned {
    kOrientationPortrait = 1u << 1,
    kOrientationPortraitUpsideDown = 1u << 2,
    kOrientationLandscapeRight = 1u << 3,
    kOrientationLandscapeLeft = 1u << 4,
    kOrientationLandscape = kOrientationLandscapeLeft | kOrientationLandscapeRight,
    kOrientationAll = kOrientationPortrait | kOrientationPortraitUpsideDown | kOrientationLandscape,
    kOrientationAllButUpsideDown = kOrientationPortrait | kOrientationLandscape,
};

inline const std::string kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

class PLAT_EXPORT Device {
public:
    static Device& current();
    DeviceOrientation orientation() const { return orientation_; }
    // Posts the orientation notification when the value changes.
    void setOrientation(DeviceOrientation orientation);
    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }
    // Left or right only.
    static bool isLandscape(DeviceOrientation orientation) {
        return orientation == DeviceOrientation::landscapeLeft || orientation == DeviceOrientation::landscapeRight;
    }

private:
    DeviceOrientation orientation_ = DeviceOrientation::portrait;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::phone;
};

}  // namespace plat::ui
