#include "platform/display/KeyboardLayer.h"

#include <algorithm>
#include <vector>

#include "platform/display/ContentScrolling.h"
#include "platform/display/Painter.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Toolbar.h"

namespace plat::display {

KeyboardLayer::KeyboardLayer(GtkWidget* canvas, bool rightToLeft) : solver_(canvas, rightToLeft) {}

void KeyboardLayer::clear() {
    for (auto& sub : std::vector<Ref<ui::View>>(view_->subviews())) sub->removeFromSuperview();
    // The solver lets go of the views that left at once, so that the next field's views never take
    // back their proxies: an input view coming onto those of another (the expiry keyboard opened
    // again) would keep the frames they hold, its month keys stacked at the layer's bottom.
    std::vector<Ref<ui::View>> none;
    solver_.update(*view_, rect_.size, none);
}

bool KeyboardLayer::sync(ui::Window& window) {
    ui::TextField* field = ui::Responder::current();
    if (field && field->window() != &window) field = nullptr;
    Ref<ui::View> accessory = field ? field->inputAccessoryView() : nullptr;
    Ref<ui::View> input = field ? field->inputView() : nullptr;
    // Each takes the height of its frame (a bar at least a bar's height): an empty view given in
    // place of the keyboard, as a field that opens a list gives, takes no room, and with nothing
    // else to show no layer covers the window.
    double barHeight = accessory ? std::max(accessory->frame().size.height, 0.0) : 0;
    if (layout::viewAs<ui::Toolbar>(accessory.get())) barHeight = std::max(barHeight, layout::metrics::kToolbarHeight);
    const double inputHeight = input ? std::max(input->frame().size.height, 0.0) : 0;
    const bool wanted = field && barHeight + inputHeight > 0;
    if (!wanted) {
        if (!view_) return false;
        clear();
        view_.reset();
        field_.reset();
        rect_ = {};
        ui::Keyboard::hide();
        return true;
    }
    const ui::Size size = window.frame().size;
    const ui::Rect rect(0, std::max(0.0, size.height - barHeight - inputHeight), size.width, barHeight + inputHeight);
    const bool sameField = field_.lock().get() == field;
    if (view_ && sameField && rect == rect_ && (!accessory || accessory->superview() == view_.get()) &&
        (!input || input->superview() == view_.get()))
        return solve();
    if (!view_) {
        view_ = ui::View::make();
        view_->setBackgroundColor(ui::Color::white(0.82));  // the system keyboard's grey
    }
    // Another field's bar and input view (or the same one's moved): solved afresh.
    clear();
    view_->setFrame({0, 0, rect.width(), rect.height()});
    if (accessory) {
        accessory->setFrame({0, 0, rect.width(), barHeight});
        if (auto* bar = layout::viewAs<ui::Toolbar>(accessory.get()))
            bar->setItems(bar->items());  // slots follow the width
        view_->addSubview(accessory);
    }
    if (input) {
        input->setFrame({0, barHeight, rect.width(), inputHeight});
        view_->addSubview(input);
    }
    const bool shown = !rect_.size.width;
    rect_ = rect;
    field_ = std::static_pointer_cast<ui::TextField>(field->ref());
    // The keyboard's frame in screen coordinates (the window is the screen).
    if (shown || !sameField) ui::Keyboard::show(window.convert(rect, nullptr));
    solve();
    return true;
}

bool KeyboardLayer::solve() {
    // The layer's own constraints (an input view's nib, its stacks and table) solved in the layer.
    std::vector<Ref<ui::View>> views;
    bool moved = solver_.update(*view_, rect_.size, views);
    if (followContent(views)) {
        moved = true;
        solver_.update(*view_, rect_.size, views);
        followContent(views);
    }
    return moved;
}

ui::View* KeyboardLayer::viewAt(ui::Point point) const {
    if (!contains(point)) return nullptr;
    return view_->hitTest({point.x - rect_.minX(), point.y - rect_.minY()}, nullptr);
}

std::optional<ui::Rect> KeyboardLayer::covered() const {
    if (!view_) return std::nullopt;
    return rect_;
}

bool KeyboardLayer::coversRowsOf(const ui::Rect& rect) const {
    return view_ && rect.maxY() > rect_.minY() && rect.minY() < rect_.maxY();
}

uint64_t KeyboardLayer::signature() const { return view_ ? Painter::signature(*view_) : 0; }

}  // namespace plat::display
