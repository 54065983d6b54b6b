/*
 * Both getters forward straight to the platform's bundle accessors; nothing is cached here.
 */
#include "sdk/Util/BundleUtil.h"

#include "platform/foundation/Bundle.h"

namespace vemo {

plat::Ref<plat::Bundle> BundleUtil::getBundle() { return plat::Bundle::sdk(); }

plat::Ref<plat::Bundle> BundleUtil::getApplicationBundle() { return plat::Bundle::main(); }

}  // namespace vemo
