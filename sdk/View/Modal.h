#pragma once
// The presentation contract of the library's overlay dialogs that are plain views (the help
// dialog). The overlay is laid over the view of the topmost presented screen of the host
// application, dims what lies behind it with `backgroundView` and moves `dialogView` with a spring.
//
// Defaults for adopters that are views (`Modal::showOverlay` / `Modal::dismissOverlay`):
//  show:    background alpha 0; host = the root controller of the key window (where the payment's
//           screens are presented; else the application delegate's window), then each presented
//           controller in turn (no window or no root: no host, the overlay is added nowhere and
//           nothing shows); the overlay becomes the host view's front subview, centred
//           on it. Animated: background to alpha 0.33 over 0.33 s (default curve) together with a
//           spring of 0.33 s (damping 0.5, velocity 10, ease-out) moving the dialog view's centre to
//           the overlay's centre. Not animated: both at once.
//  dismiss: not animated: removed at once, nothing else touched. Animated: background to alpha 0
//           over 0.33 s with a spring of 0.33 s (damping 1.0, velocity 10, ease-out) moving the
//           dialog view's centre to (overlay centre x, overlay height + dialog height / 2); the
//           overlay is removed in the spring's completion, finished or cut short.
// Both return at once. Main thread only.

#include "platform/foundation/Object.h"

namespace plat::ui {
class View;
class ViewController;
}  // namespace plat::ui

namespace vemo {

class Modal {
public:
    static constexpr double kAnimationDuration = 0.33;
    static constexpr double kShownBackgroundAlpha = 0.33;
    static constexpr double kShowDamping = 0.5;
    static constexpr double kDismissDamping = 1.0;
    static constexpr double kSpringVelocity = 10;

    virtual ~Modal() = default;
    virtual void show(bool animated) = 0;
    virtual void dismiss(bool animated) = 0;
    virtual plat::Ref<plat::ui::View> backgroundView() const = 0;
    virtual plat::Ref<plat::ui::View> dialogView() const = 0;
    virtual void setDialogView(plat::Ref<plat::ui::View> view) = 0;

    // The last controller of the presentation chain of the application delegate's window, or null.
    static plat::ui::ViewController* hostViewController();

protected:
    // The defaults for an adopter that is the view `overlay`.
    static void showOverlay(plat::ui::View& overlay, Modal& modal, bool animated);
    static void dismissOverlay(plat::ui::View& overlay, Modal& modal, bool animated);
};

}  // namespace vemo
