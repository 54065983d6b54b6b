/*
 * Appends accessibility posts to one process-wide list, which tests read by reference and a
 * registered reset empties.
 */
#include "platform/ui/Accessibility.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"

namespace plat::ui {

namespace {
std::vector<AccessibilityPost>& records() {
    static plat::Permanent<std::vector<AccessibilityPost>> r;
    // Registered once, on first use. Clearing keeps the vector itself, but references to its
    // elements do not survive.
    static const plat::detail::RegisteredReset reset([] { r->clear(); });
    return *r;
}
}  // namespace

void Accessibility::post(AccessibilityNotification notification, Ref<Object> argument) {
    PLAT_UI_MAIN();
    records().push_back({notification, std::move(argument)});
}
const std::vector<AccessibilityPost>& Accessibility::posts() { return records(); }

}  // namespace plat::ui
