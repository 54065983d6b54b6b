#include "tools/pictures/PictureReading.h"

#include <sstream>

#include "platform/display/Display.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tools/pictures/PictureCovering.h"

namespace vemo::pictures {
namespace {

using namespace plat::ui;
using plat::display::Display;

// Half a point of rounding either way, and a point more for a frame's integral edges.
constexpr double kSlack = 1.5;

bool shown(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || !(v->alpha() >= 0.01)) return false;
    return true;
}

// A view a person reads or works.
bool mustReach(const View& view) {
    if (auto* label = dynamic_cast<const Label*>(&view)) return label->text() && !label->text()->empty();
    if (auto* button = dynamic_cast<const Button*>(&view))
        return button->isEnabled() &&
               ((button->currentTitle() && !button->currentTitle()->empty()) || button->currentImage() != nullptr);
    return dynamic_cast<const TextField*>(&view) || dynamic_cast<const Switch*>(&view);
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

const ScrollView* scrollAbove(const View& view) {
    for (const View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<const ScrollView*>(v)) return scroll;
    return nullptr;
}

// The offset along one axis that shows [low, high) in a visible span of `size` starting at `at`,
// moving as little as it takes (a span longer than the visible one shows its start).
double scrolledTo(double at, double size, double low, double high) {
    if (low < at || high - low > size) return low;
    return high > at + size ? high - size : at;
}

// Whether a person can bring `rect` (in `view`'s coordinates) into the window: it shows within
// the window, or within what the scroll views holding it show or can scroll to.
bool reachable(const View& view, const Rect& rect, const Rect& window) {
    const ScrollView* scroll = scrollAbove(view);
    if (!scroll) {
        const auto drawn = Display::drawnRect(view);
        if (!drawn) return false;
        const Rect b = view.bounds();
        return within({drawn->minX() + rect.minX() - b.minX(), drawn->minY() + rect.minY() - b.minY(), rect.width(),
                       rect.height()},
                      window);
    }
    // In the content's coordinates (the bounds origin is the content offset).
    const Rect inContent = view.convert(rect, scroll);
    const Rect bounds = scroll->bounds();
    const Size content = scroll->contentSize();
    const Rect extent{0, 0, std::max(content.width, bounds.width()), std::max(content.height, bounds.height())};
    const bool here = within(inContent, bounds);
    if (!here && !(scroll->isScrollEnabled() && within(inContent, extent))) return false;
    // Scrolled into the scroll view's bounds, it shows where that part of the scroll view shows.
    const double x =
        here ? bounds.minX() : scrolledTo(bounds.minX(), bounds.width(), inContent.minX(), inContent.maxX());
    const double y =
        here ? bounds.minY() : scrolledTo(bounds.minY(), bounds.height(), inContent.minY(), inContent.maxY());
    const Rect shownPart{inContent.minX() - x + bounds.minX(), inContent.minY() - y + bounds.minY(), inContent.width(),
                         inContent.height()};
    return reachable(*scroll, shownPart, window);
}

std::string describe(const View& view) {
    std::ostringstream out;
    out << view.className();
    if (!view.accessibilityIdentifier().empty()) out << " \"" << view.accessibilityIdentifier() << "\"";
    if (auto* label = dynamic_cast<const Label*>(&view); label && label->text()) out << " '" << *label->text() << "'";
    if (auto* button = dynamic_cast<const Button*>(&view); button && button->currentTitle())
        out << " '" << *button->currentTitle() << "'";
    if (auto drawn = Display::drawnRect(view))
        out << " at (" << drawn->minX() << ", " << drawn->minY() << ", " << drawn->width() << ", " << drawn->height()
            << ")";
    return out.str();
}

void check(View& view, const Rect& window, std::vector<std::string>& faults) {
    if (!shown(view)) return;
    // A view with no area draws nothing (a list row's text kept for accessibility beside its logo).
    const Size size = view.bounds().size;
    if (mustReach(view) && size.width > 0 && size.height > 0) {
        if (!reachable(view, view.bounds(), window)) faults.push_back("out of reach: " + describe(view));
        if (auto* label = dynamic_cast<Label*>(&view); label && !merchantText(*label))
            if (auto drawn = Display::drawnText(*label); drawn && !drawn->whole)
                faults.push_back("cut: " + describe(view) + " shows '" + drawn->shown + "'");
    }
    // A text field's own labels (its name, its error) are read; its toolkit text is its own.
    for (auto& sub : view.subviews()) check(*sub, window, faults);
}

}  // namespace

std::vector<std::string> readingFaults(Window& window) {
    std::vector<std::string> faults;
    const Rect bounds{0, 0, window.frame().size.width, window.frame().size.height};
    check(window, bounds, faults);
    if (TextField* field = Responder::current(); field && field->window() == &window)
        for (const auto& layer : {field->inputView(), field->inputAccessoryView()})
            if (layer) check(*layer, bounds, faults);
    return faults;
}

}  // namespace vemo::pictures
