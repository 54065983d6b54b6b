/*
 * Fills in and reveals the banner, then runs a chain of button blinks. Each blink is queued on the
 * main queue, and its completion starts the next with a lower count. The chain holds only weak
 * references, so it does not keep the form's objects alive.
 */
#include "sdk/Engine/PaymentForm/TestModeBanner.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"

namespace vemo {

namespace ui = plat::ui;
using plat::Weak;

void TestModeBanner::show(const Views& views, int blinks) {
    if (views.label) {
        views.label->setText(kLangSDKWorkMode());
        views.label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::lbWorkModeId);
    }
    if (const auto& button = views.button) {
        ui::Layer& layer = button->layer();
        layer.shadowColor = ui::Color::black();
        layer.shadowOffset = {0, 1};
        // The shadow falls outside the layer's bounds and would be clipped otherwise.
        layer.masksToBounds = false;
        layer.shadowRadius = 2;
        layer.shadowOpacity = 0.5f;
        // Half the width makes a square button round; it uses the frame as it is at this call.
        layer.cornerRadius = button->frame().size.width / 2;
        button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::testCardsBtn);
        button->setEnabled(true);
    }
    if (views.height) views.height->constant = 80;
    if (views.banner) views.banner->setHidden(false);
    button_ = views.button;
    blink(blinks);
}

void TestModeBanner::blink(int count) {
    Weak<TestModeBanner> weak = weak_from_this();
    plat::MainQueue::async([weak, count] {
        // With count 2 the blinks run at 2, 1 and 0, three in all; at 0 remaining is -1 and the
        // chain ends.
        const int remaining = count - 1;
        auto banner = weak.lock();
        Weak<ui::Button> button = banner ? banner->button_.lock() : nullptr;
        // Lets go of the banner before the animation starts.
        banner.reset();
        ui::View::animate(
            0.3, 0, ui::kCurveEaseOut | ui::kAutoreverse | ui::kAllowUserInteraction,
            [button] {
                if (auto b = button.lock()) {
                    b->setAlpha(0.1);
                    if (b->imageView()) b->imageView()->setAlpha(0.1);
                }
            },
            [weak, button, remaining](bool) {
                auto b = button.lock();
                auto owner = weak.lock();
                if (!owner || !b) return;
                // Autoreverse only plays the fade backwards; the alpha itself stays at 0.1 until
                // set here.
                b->setAlpha(1.0);
                if (b->imageView()) b->imageView()->setAlpha(1.0);
                if (remaining >= 0) owner->blink(remaining);
            });
    });
}

}  // namespace vemo
