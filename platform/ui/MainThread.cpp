/*
 * Forwards the main-thread check to the dispatch code, labelled "UI call".
 */
#include "platform/ui/MainThread.h"

#include "platform/dispatch/MainQueue.h"

namespace plat::ui::detail {

void assertMainThread() { plat::requireMainThread("UI call"); }

}  // namespace plat::ui::detail
