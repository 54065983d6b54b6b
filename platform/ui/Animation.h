#pragma once
// Options and the record of one animation (see Animator.h for the semantics).

#include <cstdint>

#include "platform/foundation/Export.h"

namespace plat::ui {

// Option bits, as the platform numbers them.
enum AnimationOptions : unsigned {
    kAnimationNone = 0,
    kAllowUserInteraction = 1u << 1,
    kAutoreverse = 1u << 4,
    kCurveEaseIn = 1u << 16,
    kCurveEaseOut = 2u << 16,
};

enum class AnimationKind { basic, spring };

// What the driver records for each animation, for assertions.
struct PLAT_EXPORT AnimationRecord {
    AnimationKind kind = AnimationKind::basic;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    double damping = 0;  // springs only
    double velocity = 0;  // springs only
    bool hasCompletion = false;
};

}  // namespace plat::ui
