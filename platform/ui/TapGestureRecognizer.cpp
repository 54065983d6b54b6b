/*
 * Runs a stored action for a tap, unless the recogniser is disabled, has no action or was bound to
 * a target that has since died.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

// Notes whether a live target was given, since a recogniser made without one fires with no target
// check. This reads the member, as the parameter has been moved from.
TapGestureRecognizer::TapGestureRecognizer(Weak<Object> target, Action action)
    : target_(std::move(target)), hasTarget_(!target_.expired()), action_(std::move(action)) {}

Ref<TapGestureRecognizer> TapGestureRecognizer::make(Weak<Object> target, Action action) {
    return std::make_shared<TapGestureRecognizer>(std::move(target), std::move(action));
}

void TapGestureRecognizer::setEnabled(bool enabled) {
    PLAT_UI_MAIN();
    enabled_ = enabled;
}

bool TapGestureRecognizer::fire() {
    PLAT_UI_MAIN();
    if (!enabled_ || !action_) return false;
    // Also keeps the target alive while the action runs.
    Ref<Object> keep = target_.lock();
    if (hasTarget_ && !keep) return false;
    action_(this);
    return true;
}

}  // namespace plat::ui
