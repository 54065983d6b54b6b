#pragma once
// The payment form's test-mode banner: under the header, it says the payments are tests and holds
// the round test-card button. `show` (test mode only; production keeps the nib's hidden banner)
// writes the text, makes 80 points of room, shadows and enables the button, then blinks it `blinks`
// + 1 times (each blink fades it to 0.1 and back over 0.3 s, the next one queued on the main queue
// when one ends). A blink whose banner or button is gone stops there.
// Ownership: the form screen owns it; the views are held weakly.
// Threads: main thread only.

#include "platform/foundation/Object.h"

#include <memory>

namespace plat::ui {
class Button;
class Label;
class LayoutConstraint;
class View;
}  // namespace plat::ui

namespace vemo {

class TestModeBanner final : public std::enable_shared_from_this<TestModeBanner> {
public:
    struct Views {
        plat::Ref<plat::ui::View> banner;
        plat::Ref<plat::ui::Label> label;
        plat::Ref<plat::ui::Button> button;
        plat::Ref<plat::ui::LayoutConstraint> height;
    };
    void show(const Views& views, int blinks);

private:
    void blink(int count);

    plat::Weak<plat::ui::Button> button_;
};

}  // namespace vemo
