#pragma once
// The two bundles the library reads resources from: the SDK's own bundle (string tables, theme,
// data files, images, the Info dictionary) and the host app's main bundle. Both come from the
// platform (plat::Bundle), which hands out the same object on every call.
// Thread-safety: any thread.

#include "platform/foundation/Object.h"

namespace plat {
class Bundle;
}

namespace vemo {

class BundleUtil {
public:
    static plat::Ref<plat::Bundle> getBundle();
    static plat::Ref<plat::Bundle> getApplicationBundle();
};

}  // namespace vemo
