/*
 * Keeps a control's state flags and its target registrations, and delivers events to them.
 * sendActions calls the registered actions whose event mask overlaps the sent events, passing over
 * those whose target has died.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/MainThread.h"

namespace plat::ui {

void Control::setEnabled(bool enabled) {
    PLAT_UI_MAIN();
    enabled_ = enabled;
}
void Control::setHighlighted(bool highlighted) {
    PLAT_UI_MAIN();
    highlighted_ = highlighted;
}
void Control::setSelected(bool selected) {
    PLAT_UI_MAIN();
    selected_ = selected;
}

unsigned Control::state() const {
    // The first match wins, so a selected control that is also highlighted reports only
    // highlighted, and a disabled one only disabled.
    if (!enabled_) return kStateDisabled;
    if (highlighted_) return kStateHighlighted;
    if (selected_) return kStateSelected;
    return kStateNormal;
}

void Control::addTarget(Weak<Object> target, Action action, std::string selector, unsigned events) {
    PLAT_UI_MAIN();
    // Noted now because an expired reference later looks the same as one never set, and
    // sendActions skips only the former.
    bool hasTarget = !target.expired();
    targets_.push_back({std::move(target), hasTarget, std::move(action), std::move(selector), events});
}

void Control::removeTarget(const Object* target, const std::string& selector, unsigned events) {
    PLAT_UI_MAIN();
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const Registration& r) {
                                      auto alive = r.target.lock();
                                      // A null target or an empty selector matches every
                                      // registration. One shared event bit is enough to remove a
                                      // registration whole, its other events included.
                                      bool targetMatches = !target || alive.get() == target;
                                      bool selectorMatches = selector.empty() || r.selector == selector;
                                      return targetMatches && selectorMatches && (r.events & events);
                                  }),
                   targets_.end());
}

std::vector<std::string> Control::actions(unsigned events) const {
    std::vector<std::string> out;
    for (auto& r : targets_)
        if (r.events & events) out.push_back(r.selector);
    return out;
}

void Control::sendActions(unsigned events) {
    PLAT_UI_MAIN();
    // An action may release the control. ref() is used only when a shared owner exists.
    Ref<View> keep = weak_from_this().expired() ? nullptr : ref();
    // Because of the copy, a target removed during the send is still called, and one added waits
    // for the next send.
    auto snapshot = targets_;  // an action may add or remove targets
    for (auto& r : snapshot) {
        if (!(r.events & events) || !r.action) continue;
        Ref<Object> target = r.target.lock();
        if (r.hasTarget && !target) continue;
        r.action(this);
    }
}

}  // namespace plat::ui
