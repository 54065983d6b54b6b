#include "sdk/View/Modal.h"

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vemo {

plat::ui::ViewController* Modal::hostViewController() {
    auto& application = plat::ui::Application::shared();
    // The payment's screens are presented in the key window; a host that names no window of its
    // own (the GTK presentation's hosts, a plain C host) still gets its help dialogs there.
    plat::Ref<plat::ui::Window> window;
    if (plat::ui::Window* key = application.keyWindow())
        window = std::static_pointer_cast<plat::ui::Window>(key->ref());
    if (auto delegate = application.delegate(); !window && delegate) window = delegate->window();
    if (!window) return nullptr;
    auto root = window->rootViewController();
    if (!root) return nullptr;
    plat::ui::ViewController* host = root.get();
    while (host->presentedViewController()) host = host->presentedViewController();
    return host;
}

void Modal::showOverlay(plat::ui::View& overlay, Modal& modal, bool animated) {
    auto background = modal.backgroundView();
    if (background) background->setAlpha(0);
    if (auto* host = hostViewController()) {
        auto hostView = host->view();
        if (hostView) {
            hostView->addSubview(overlay.ref());
            overlay.setCenter(hostView->center());
        }
    }
    // Centres are copied as values: the overlay's centre (host space) becomes the dialog view's
    // centre (overlay space); for a full-screen overlay both are the middle of the screen.
    auto keep = overlay.ref();
    if (animated) {
        plat::ui::View::animate(kAnimationDuration, [background] {
            if (background) background->setAlpha(kShownBackgroundAlpha);
        });
        auto dialog = modal.dialogView();
        plat::ui::View::animateSpring(
            kAnimationDuration, 0, kShowDamping, kSpringVelocity, plat::ui::kCurveEaseOut,
            [dialog, keep] {
                if (dialog) dialog->setCenter(keep->center());
            },
            [](bool) {});
    } else {
        if (background) background->setAlpha(kShownBackgroundAlpha);
        if (auto dialog = modal.dialogView()) dialog->setCenter(overlay.center());
    }
}

void Modal::dismissOverlay(plat::ui::View& overlay, Modal& modal, bool animated) {
    if (!animated) {
        overlay.removeFromSuperview();
        return;
    }
    auto background = modal.backgroundView();
    auto dialog = modal.dialogView();
    auto keep = overlay.ref();
    plat::ui::View::animate(
        kAnimationDuration,
        [background] {
            if (background) background->setAlpha(0);
        },
        [](bool) {});
    plat::ui::View::animateSpring(
        kAnimationDuration, 0, kDismissDamping, kSpringVelocity, plat::ui::kCurveEaseOut,
        [dialog, keep] {
            if (!dialog) return;
            dialog->setCenter({keep->center().x, keep->frame().height() + dialog->frame().height() / 2});
        },
        [keep](bool) { keep->removeFromSuperview(); });
}

}  // namespace vemo
