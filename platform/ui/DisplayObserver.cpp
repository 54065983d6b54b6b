/*
 * Holds a bare pointer to the installed observer, so its owner must clear it before destroying it.
 */
#include "platform/ui/DisplayObserver.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

namespace {
DisplayObserver* installed = nullptr;
}

DisplayObserver* DisplayObserver::current() { return installed; }

void DisplayObserver::set(DisplayObserver* observer) {
    PLAT_UI_MAIN();
    installed = observer;
}

}  // namespace plat::ui
