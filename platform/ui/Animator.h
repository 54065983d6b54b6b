#pragma once
// Animations without frames: `View::animate…` runs the animations block at once, inside the call,
// so every property takes its final value immediately (autoreverse does not restore it). The
// completion never runs inside the call:
//  - Immediate mode (default): it is queued on the main queue with finished = true;
//  - Clock mode: it fires from the main loop when the installed clock passes delay + duration.
// `cutShort(view)` ends the pending animations that changed that view or one of its descendants:
// their completions run later from the main queue with finished = false. Each completion runs
// exactly once. The latest animations (the last 512 at least, 1,024 at most) are recorded for
// assertions; older records are dropped, so they never grow with use. Touches are never blocked.
// Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/Animation.h"

namespace plat::ui {

class View;

class PLAT_EXPORT Animator {
public:
    enum class Mode { immediate, clock };
    static void setMode(Mode mode);
    static Mode mode();

    // Ends the pending animations that touched `view` or its subtree; returns how many.
    static size_t cutShort(View& view);
    // Animations whose completion has not run yet.
    static size_t pendingCount();
    static const std::vector<AnimationRecord>& records();

    // Internal: runs one animation (the View::animate family).
    static void run(AnimationRecord record, const std::function<void()>& animations,
                    std::function<void(bool)> completion);
    // Internal: a view property changed (called by view setters); inside an animations block the
    // view is attached to the running animations.
    static void noteChange(View& view);
};

}  // namespace plat::ui
