#include "platform/display/KeyboardFocus.h"

#include <algorithm>
#include <numeric>

#include "platform/display/ViewShown.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/Button.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace plat::display {

using namespace plat::ui;

namespace {

Rect windowRect(const View& view) { return view.convert(view.bounds(), nullptr); }

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

ScrollView* scrollingAncestor(View& view) {
    for (View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = layout::viewAs<ScrollView>(v)) return scroll;
    return nullptr;
}

// What a click at `point` (window coordinates) on `stop` lands on. Out of its scrolling view's
// sight, what it would land on once that view scrolled it in.
View* pointerHit(Window& window, View& stop, Point point) {
    ScrollView* scroll = scrollingAncestor(stop);
    const bool inSight = window.bounds().contains(point) && (!scroll || windowRect(*scroll).contains(point));
    if (inSight) return window.hitTest(point, nullptr);
    if (!scroll) return nullptr;
    const auto content = scroll->subviews();
    for (auto it = content.rbegin(); it != content.rend(); ++it)
        if (View* hit = (*it)->hitTest(window.convert(point, it->get()), nullptr)) return hit;
    return nullptr;
}

// Buttons that send the same action and overlap: one control (a touch area around a small
// button, a list's overlay and its arrow).
bool sameControl(View& a, View& b) {
    auto* first = layout::viewAs<Control>(&a);
    auto* second = layout::viewAs<Control>(&b);
    if (!first || !second || layout::viewAs<TextField>(&a) || layout::viewAs<TextField>(&b)) return false;
    const auto actions = first->actions(kTouchUpInside);
    return !actions.empty() && second->actions(kTouchUpInside) == actions && overlap(windowRect(a), windowRect(b));
}

// Whether a click at `point` on `stop` reaches it, or a control that is the same as it.
bool reachesAt(Window& window, View& stop, Point point) {
    View* hit = pointerHit(window, stop, point);
    if (!hit) return false;
    if (layout::viewAs<TextField>(&stop)) {
        // A field's own toolkit widget takes the clicks on it and on its labels, unless a control
        // lies over it (a list's overlay).
        for (View* v = hit; v; v = v->superview()) {
            if (v == &stop) return true;
            if (v->isActivatable()) return false;
        }
        return false;
    }
    View* target = clickTarget(*hit);
    return target == &stop || (target && sameControl(*target, stop));
}

// Whether a click on `stop` reaches it: at its middle or at the middle of a quarter of it (a label
// may lie over part of a switch).
bool reaches(Window& window, View& stop) {
    const Rect r = windowRect(stop);
    for (const Point& p : {Point{r.midX(), r.midY()}, Point{r.minX() + r.width() / 4, r.minY() + r.height() / 4},
                           Point{r.maxX() - r.width() / 4, r.minY() + r.height() / 4},
                           Point{r.minX() + r.width() / 4, r.maxY() - r.height() / 4},
                           Point{r.maxX() - r.width() / 4, r.maxY() - r.height() / 4}})
        if (reachesAt(window, stop, p)) return true;
    return false;
}

// A button showing a title or an image (not a bare touch area or overlay).
bool showsSomething(View& view) {
    auto* button = layout::viewAs<Button>(&view);
    return !button || button->currentTitle().value_or("") != "" || button->currentImage() != nullptr;
}

void collect(View& view, std::vector<View*>& out) {
    if (!showsItself(view) || !view.isUserInteractionEnabled()) return;
    if (view.canBecomeFocused()) out.push_back(&view);
    for (auto& sub : view.subviews()) collect(*sub, out);
}

}  // namespace

View* clickTarget(View& hit) {
    if (layout::viewAs<TextField>(&hit)) return &hit;
    for (View* v = &hit; v; v = v->superview())
        if (v->isActivatable() && !layout::viewAs<TextField>(v)) return v;
    return nullptr;
}

std::vector<size_t> screenOrder(const std::vector<Rect>& rects, bool rightToLeft) {
    std::vector<size_t> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), size_t{0});
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) { return rects[a].minY() < rects[b].minY(); });
    // Rows: a view joins the row of the highest view not yet placed when each one's vertical
    // middle lies within the other's height (a tall view does not swallow the rows beside it).
    auto within = [](const Rect& r, double y) { return y >= r.minY() && y <= r.maxY(); };
    std::vector<size_t> order;
    std::vector<bool> placed(rects.size(), false);
    for (size_t i = 0; i < byTop.size(); ++i) {
        if (placed[byTop[i]]) continue;
        const Rect& first = rects[byTop[i]];
        std::vector<size_t> row;
        for (size_t j = i; j < byTop.size(); ++j) {
            const Rect& other = rects[byTop[j]];
            if (placed[byTop[j]] || !within(first, other.midY()) || !within(other, first.midY())) continue;
            row.push_back(byTop[j]);
            placed[byTop[j]] = true;
        }
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            return rightToLeft ? rects[a].maxX() > rects[b].maxX() : rects[a].minX() < rects[b].minX();
        });
        order.insert(order.end(), row.begin(), row.end());
    }
    return order;
}

std::vector<View*> KeyboardFocus::stops(Window& window) const {
    std::vector<View*> candidates;
    collect(window, candidates);
    std::vector<View*> kept;
    for (View* candidate : candidates) {
        if (!reaches(window, *candidate)) continue;
        // One stop for one control: the button that shows something, else the first one met.
        auto same = std::find_if(kept.begin(), kept.end(), [&](View* k) { return sameControl(*k, *candidate); });
        if (same == kept.end())
            kept.push_back(candidate);
        else if (!showsSomething(**same) && showsSomething(*candidate))
            *same = candidate;
    }
    std::vector<Rect> rects;
    for (View* view : kept) rects.push_back(windowRect(*view));
    std::vector<View*> ordered;
    for (size_t index : screenOrder(rects, rightToLeft_)) ordered.push_back(kept[index]);
    return ordered;
}

bool KeyboardFocus::move(Window& window, bool forward) {
    const std::vector<View*> order = stops(window);
    if (order.empty()) return false;
    View* from = focused(window);
    if (TextField* field = Responder::current(); !from && field && field->window() == &window) from = field;
    if (Ref<View> last = lastEditing_.lock(); !from && last && last->window() == &window) from = last.get();
    const size_t count = order.size();
    size_t index = count;
    for (size_t i = 0; i < count; ++i)
        if (order[i] == from) index = i;
    for (size_t step = 1; step <= count; ++step) {
        size_t next;
        if (index == count)
            next = forward ? step - 1 : count - step;
        else
            next = forward ? (index + step) % count : (index + count - step) % count;
        Ref<View> keep = order[next]->ref();
        if (focusOn(window, *order[next])) break;
    }
    return true;
}

void KeyboardFocus::follow(Window& window) {
    if (TextField* field = Responder::current(); field && field->window() == &window) lastEditing_ = field->ref();
}

std::vector<Weak<View>> KeyboardFocus::fieldStops(Window& window) const {
    std::vector<Weak<View>> fields;
    for (View* stop : stops(window))
        if (layout::viewAs<TextField>(stop)) fields.push_back(stop->ref());
    return fields;
}

bool KeyboardFocus::focusNewField(Window& window, const std::vector<Weak<View>>& known) {
    for (View* stop : stops(window)) {
        if (!layout::viewAs<TextField>(stop)) continue;
        const bool met =
            std::any_of(known.begin(), known.end(), [&](const Weak<View>& k) { return k.lock().get() == stop; });
        if (met) continue;
        Ref<View> keep = stop->ref();
        return focusOn(window, *stop);
    }
    return false;
}

bool KeyboardFocus::focusOn(Window& window, View& stop) {
    if (auto* field = layout::viewAs<TextField>(&stop)) {
        focused_.reset();
        Responder::KeyboardMove move(field);
        return field->becomeFirstResponder();
    }
    if (TextField* editing = Responder::current(); editing && editing->window() == &window) {
        Ref<View> keep = editing->ref();
        Responder::KeyboardMove move(nullptr);
        if (!editing->resignFirstResponder()) return false;  // the field keeps the focus
    }
    focused_ = stop.ref();
    lastEditing_.reset();
    return true;
}

View* KeyboardFocus::focused(Window& window) {
    Ref<View> view = focused_.lock();
    if (!view) return nullptr;
    TextField* field = Responder::current();
    if ((field && field->window() == &window) || view->window() != &window || !reachableInTree(*view) ||
        !view->canBecomeFocused() || !reaches(window, *view)) {
        focused_.reset();
        return nullptr;
    }
    return view.get();
}

bool KeyboardFocus::activate(Window& window) {
    View* stop = focused(window);
    if (!stop) return false;
    Ref<View> keep = stop->ref();
    stop->accessibilityActivate();
    return true;
}

}  // namespace plat::display
