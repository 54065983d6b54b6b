#pragma once
// Accessibility announcements, recorded (nothing is spoken). Identifiers, traits and the modal
// flag live on View. Main thread only.

#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

namespace plat::ui {

enum class AccessibilityNotification { screenChanged, layoutChanged, announcement };

struct PLAT_EXPORT AccessibilityPost {
    AccessibilityNotification notification;
    Ref<Object> argument;
};

class PLAT_EXPORT Accessibility {
public:
    static void post(AccessibilityNotification notification, Ref<Object> argument = nullptr);
    static const std::vector<AccessibilityPost>& posts();
};

}  // namespace plat::ui
