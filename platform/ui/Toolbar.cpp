/*
 * Rebuilds the bar's plain item views whenever its items are set, cutting equal slots from the
 * frame as it is at that moment.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/MainThread.h"

namespace plat::ui {

Ref<Toolbar> Toolbar::make(Rect frame) { return std::make_shared<Toolbar>(frame); }

void Toolbar::setItems(std::vector<Ref<BarButtonItem>> items) {
    PLAT_UI_MAIN();
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    // Old items lose their views before new ones are placed, so an item in both lists ends with
    // its new view.
    for (auto& item : items_) item->view_.reset();
    items_ = std::move(items);
    // Flexible spaces count as slots but get no view: three items in a width of 300 get 100 each,
    // and a flexible middle one leaves 100 to 200 empty.
    double slot = items_.empty() ? 0 : frame().size.width / double(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isFlexibleSpace()) continue;
        auto view = View::make(Rect(slot * double(i), 0, slot, frame().size.height));
        view->setAccessibilityLabel(items_[i]->title());
        items_[i]->view_ = view;
        itemViews_.push_back(view);
        addSubview(view);
    }
}

void Toolbar::sizeToFit() {
    PLAT_UI_MAIN();
    Rect f = frame();
    f.size.height = 44;
    setFrame(f);
}

}  // namespace plat::ui
