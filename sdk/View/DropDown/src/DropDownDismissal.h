#pragma once
// How a shown drop-down list is dismissed without a choice, by its mode:
//  onTap      a tap on the list's background, or the escape gesture;
//  automatic  any touch outside the table (seen by the list's hit test), or the escape gesture;
//  manual     only by its owner.
// In onTap mode the background has exactly one tap recogniser, however often the mode is set, so
// one tap cancels once; in the other modes it has none.
// Main thread only.

#include "platform/foundation/Object.h"

#include <functional>

namespace plat::ui {
class View;
}

namespace vemo {

class DropDownDismissal {
public:
    enum class Mode { onTap, automatic, manual };

    Mode mode() const { return mode_; }
    // Sets `mode` and gives `background` the recogniser it needs: a tap calls `cancel` while
    // `owner` lives.
    void setMode(Mode mode, plat::ui::View& background, plat::Weak<plat::Object> owner, std::function<void()> cancel);
    // Whether a touch that hit `hit` dismisses the list.
    bool dismissesTouchOn(const plat::ui::View* hit, const plat::ui::View& background) const {
        return mode_ == Mode::automatic && hit == &background;
    }
    bool dismissesOnEscape() const { return mode_ != Mode::manual; }

private:
    Mode mode_ = Mode::onTap;
};

}  // namespace vemo
