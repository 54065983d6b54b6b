/*
 * Turns builder calls and visual formats into constraint records on views. Layout::make runs the
 * caller's block on a Maker that collects anchors, and creates constraints from them only after
 * the block returns. It tags them with kIdentifier, which is how constraintsFor and removeAll tell
 * them from other constraints in the view's list. The visual-format functions leave their
 * constraints untagged, so those two skip them.
 */
#include "platform/ui/Layout.h"

#include <cassert>
#include <map>
#include <regex>

#include "platform/foundation/Permanent.h"
#include "platform/ui/MainThread.h"

namespace plat::ui {

ConstraintHandle::ConstraintHandle(Ref<LayoutConstraint> constraint, Weak<View> owner)
    : constraint_(std::move(constraint)), owner_(std::move(owner)) {}

void ConstraintHandle::deactivate() {
    PLAT_UI_MAIN();
    // The view may already be gone; the flag below is cleared either way, so isActive() reads
    // false afterwards.
    if (auto owner = owner_.lock()) owner->removeConstraint(*constraint_);
    constraint_->isActive = false;
}

Maker::Anchor& Maker::add(Attribute attribute) {
    // Anchors live on the heap so that a returned reference stays valid when the vector grows.
    // Plain new is needed because make_unique cannot reach the private constructor.
    anchors_.push_back(std::unique_ptr<Anchor>(new Anchor(view_, attribute)));
    return *anchors_.back();
}

// Picks the second item. A given view wins; without one, an edge or centre takes the superview's
// same attribute, while width, height or a view without superview gets no second item. With a
// superview, top().equalTo(8) means top = superview.top + 8, but width().equalTo(8) means width =
// 8. The superview is read during this call, so add the view to it first.
Maker::Anchor& Maker::Anchor::relate(Relation relation, View* other, std::optional<Attribute> attribute,
                                     double constant) {
    relation_ = relation;
    related_ = true;
    constant_ = constant;
    if (other) {
        second_ = other->weak_from_this();
        secondAttribute_ = attribute.value_or(attribute_);
    } else if (attribute_ != Attribute::width && attribute_ != Attribute::height && view_->superview()) {
        second_ = view_->superview()->weak_from_this();
        secondAttribute_ = attribute_;
    }
    return *this;
}

Maker::Anchor& Maker::Anchor::equalTo(View& other, std::optional<Attribute> attribute) {
    return relate(Relation::equal, &other, attribute, 0);
}
Maker::Anchor& Maker::Anchor::equalTo(double constant) {
    return relate(Relation::equal, nullptr, std::nullopt, constant);
}
Maker::Anchor& Maker::Anchor::greaterThanOrEqualTo(View& other, std::optional<Attribute> attribute) {
    return relate(Relation::greaterThanOrEqual, &other, attribute, 0);
}
Maker::Anchor& Maker::Anchor::greaterThanOrEqualTo(double constant) {
    return relate(Relation::greaterThanOrEqual, nullptr, std::nullopt, constant);
}
Maker::Anchor& Maker::Anchor::lessThanOrEqualTo(double constant) {
    return relate(Relation::lessThanOrEqual, nullptr, std::nullopt, constant);
}
Maker::Anchor& Maker::Anchor::offset(double constant) {
    // Replaces the constant instead of adding to it: equalTo(10).offset(4) leaves 4. It must
    // follow the relation call, which overwrites the constant too.
    constant_ = constant;
    return *this;
}

std::vector<Ref<ConstraintHandle>> Layout::make(View& view, const std::function<void(Maker&)>& block) {
    PLAT_UI_MAIN();
    Maker maker(view);
    block(maker);
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    std::vector<Ref<ConstraintHandle>> handles;
    for (auto& anchor : maker.anchors_) {
        assert(anchor->related_ && "an anchor without equalTo/greaterThanOrEqualTo");
        // With asserts compiled out, an unfinished anchor is skipped and gets no handle, so the
        // positions of later handles shift.
        if (!anchor->related_) continue;
        auto c = LayoutConstraint::make(view.weak_from_this(), anchor->attribute_, anchor->relation_, anchor->second_,
                                        anchor->secondAttribute_, 1, anchor->constant_);
        c->identifier = kIdentifier;
        view.addConstraint(c);
        handles.push_back(std::make_shared<ConstraintHandle>(c, std::static_pointer_cast<View>(view.ref())));
    }
    return handles;
}

void Layout::removeAll(View& view) {
    PLAT_UI_MAIN();
    // Loops over the separate list that constraintsFor returns, so removing from the view's own
    // list does not disturb the iteration.
    for (auto& c : constraintsFor(view)) view.removeConstraint(*c);
}

std::vector<Ref<LayoutConstraint>> Layout::constraintsFor(View& view) {
    std::vector<Ref<LayoutConstraint>> out;
    // An expired first item locks to null and therefore never matches.
    for (auto& c : view.constraints())
        if (c->identifier == kIdentifier && c->firstItem.lock().get() == static_cast<Object*>(&view)) out.push_back(c);
    return out;
}

std::vector<Ref<LayoutConstraint>> constraintsWithVisualFormat(const std::string& format,
                                                               const std::map<std::string, Ref<View>>& views) {
    // Group 1 is the axis and group 2 the view name: "H:|[v0]|" gives "H" and "v0".
    static const plat::Permanent<std::regex> pattern(R"(^([HV]):\|\[([A-Za-z_][A-Za-z0-9_]*)\]\|$)");
    std::smatch m;
    bool supported = std::regex_match(format, m, *pattern);
    assert(supported && "unsupported visual format");
    if (!supported) return {};
    auto it = views.find(m[2].str());
    assert(it != views.end() && it->second && "visual format names an unknown view");
    // A view without superview yields an empty list even in debug builds, with no assert.
    if (it == views.end() || !it->second || !it->second->superview()) return {};
    View& view = *it->second;
    Weak<Object> superview = view.superview()->weak_from_this();
    bool horizontal = m[1].str() == "H";
    Attribute start = horizontal ? Attribute::leading : Attribute::top;
    Attribute end = horizontal ? Attribute::trailing : Attribute::bottom;
    // The end edge puts the superview first, so a positive constant set later on either constraint
    // would inset the view.
    return {LayoutConstraint::make(view.weak_from_this(), start, Relation::equal, superview, start, 1, 0),
            LayoutConstraint::make(superview, end, Relation::equal, view.weak_from_this(), end, 1, 0)};
}

void addConstraints(View& container, const std::string& format, const std::vector<Ref<View>>& views) {
    std::map<std::string, Ref<View>> named;
    for (size_t i = 0; i < views.size(); ++i) {
        // Turned off for the whole list, including views the format does not name; entries must
        // not be null.
        views[i]->setTranslatesAutoresizingMaskIntoConstraints(false);
        named["v" + std::to_string(i)] = views[i];
    }
    // The constraints refer to the named view's own superview, even if `container` is a different
    // view.
    container.addConstraints(constraintsWithVisualFormat(format, named));
}

// Pins only the first view; any others just lose their autoresizing translation. An empty list
// leaves v0 unknown, which asserts in debug builds.
void addUniversalConstraints(View& container, const std::vector<Ref<View>>& views) {
    addConstraints(container, "H:|[v0]|", views);
    addConstraints(container, "V:|[v0]|", views);
}

}  // namespace plat::ui
