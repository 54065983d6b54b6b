/*
 * Keeps an ordered list of weak references beside the ordinary subview tree, so being arranged
 * doesn't by itself keep a view alive.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<StackView> StackView::make(Rect frame) { return std::make_shared<StackView>(frame); }

void StackView::addArrangedSubview(const Ref<View>& view) {
    PLAT_UI_MAIN();
    if (!view) return;
    // Adding a view again moves it to the end instead of listing it twice: [a, b] plus a gives [b,
    // a].
    removeArrangedSubview(*view);
    arranged_.push_back(view);
    addSubview(view);
}

void StackView::removeArrangedSubview(View& view) {
    PLAT_UI_MAIN();
    arranged_.erase(std::remove_if(arranged_.begin(), arranged_.end(),
                                   [&](const Weak<View>& w) {
                                       auto v = w.lock();
                                       return !v || v.get() == &view;
                                   }),
                    arranged_.end());
}

std::vector<Ref<View>> StackView::arrangedSubviews() const {
    std::vector<Ref<View>> out;
    // A view that now has another parent is skipped, but its entry stays in the list.
    for (auto& w : arranged_)
        if (auto v = w.lock(); v && v->superview() == this) out.push_back(v);
    return out;
}

}  // namespace plat::ui
