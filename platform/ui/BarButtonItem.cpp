/*
 * Builds toolbar items and delivers their taps. fire reports whether the action ran, which takes
 * an enabled item that is not a flexible space and has an action.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/View.h"

namespace plat::ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Weak<Object> target, Action action)
    : title_(std::move(title)),
      style_(style),
      target_(std::move(target)),
      hasTarget_(!target_.expired()),
      action_(std::move(action)) {}

Ref<BarButtonItem> BarButtonItem::make(std::string title, BarButtonItemStyle style, Weak<Object> target,
                                       Action action) {
    return std::make_shared<BarButtonItem>(std::move(title), style, std::move(target), std::move(action));
}

Ref<BarButtonItem> BarButtonItem::flexibleSpace() {
    auto item = make("", BarButtonItemStyle::plain, {}, {});
    item->flexible_ = true;
    return item;
}

View* BarButtonItem::view() const { return view_.lock().get(); }

bool BarButtonItem::fire() {
    PLAT_UI_MAIN();
    if (!enabled_ || flexible_ || !action_) return false;
    // The strong reference holds the target through the action. An item made without a target
    // still fires, whereas one whose target has died returns false.
    Ref<Object> keep = target_.lock();
    if (hasTarget_ && !keep) return false;
    action_(this);
    return true;
}

}  // namespace plat::ui
