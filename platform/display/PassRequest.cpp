#include "platform/display/PassRequest.h"

#include <glib.h>

#include "platform/display/LoopSource.h"
#include "platform/ui/View.h"

namespace plat::display {

namespace {
guint request = 0;  // the idle that runs the requested pass (main thread only)
}

void requestDisplayPass() {
    if (request) return;
    request = addIdle(
        "running a display pass",
        [] {
            request = 0;
            ui::View::runDisplayPass();
            return false;
        },
        G_PRIORITY_HIGH);
}

void cancelDisplayPass() {
    if (request) g_source_remove(request);
    request = 0;
}

}  // namespace plat::display
