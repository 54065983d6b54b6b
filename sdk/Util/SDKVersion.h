#pragma once
// The library's version as the app, the payment server and the error reports see it: the SDK
// bundle's CFBundleShortVersionString, followed by "_RC_" and its CFBundleVersion in the
// integration mode. `Vemo::getSDKVersion` hands it to the app; the request and the error tracker
// read it here, below the entry class. Thread-safety: any thread.

#include <string>

namespace vemo {

class SDKVersion {
public:
    static std::string current();
};

}  // namespace vemo
