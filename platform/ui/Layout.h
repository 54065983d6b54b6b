#pragma once
// A small constraint builder: `Layout::make(view, [](Maker& m) { m.top().equalTo(other).offset(15); })`.
// Each anchor call becomes one LayoutConstraint with `view` as first item, added (active) to the
// view's own constraint list and handed back as a ConstraintHandle. Without a solver nothing moves;
// tests read the constraints back (`Layout::constraintsFor`). The builder turns off the view's
// autoresizing translation. `equalTo(number)` means a constant size for width/height and an
// offset from the superview's same edge otherwise. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace plat::ui {

class PLAT_EXPORT ConstraintHandle : public Object {
public:
    ConstraintHandle(Ref<LayoutConstraint> constraint, Weak<View> owner);
    std::string className() const override { return "ConstraintHandle"; }
    LayoutConstraint& constraint() const { return *constraint_; }
    const Ref<LayoutConstraint>& constraintRef() const { return constraint_; }
    bool isActive() const { return constraint_->isActive; }
    // Removes the constraint from its view; the handle stays readable.
    void deactivate();
    void updateOffset(double constant) { constraint_->constant = constant; }

private:
    Ref<LayoutConstraint> constraint_;
    Weak<View> owner_;
};

class PLAT_EXPORT Maker {
public:
    class Anchor {
    public:
        Anchor& equalTo(View& other, std::optional<Attribute> attribute = std::nullopt);
        Anchor& equalTo(double constant);
        Anchor& greaterThanOrEqualTo(View& other, std::optional<Attribute> attribute = std::nullopt);
        Anchor& greaterThanOrEqualTo(double constant);
        Anchor& lessThanOrEqualTo(double constant);
        Anchor& offset(double constant);

    private:
        friend class Maker;
        friend class Layout;
        Anchor(View& view, Attribute attribute) : view_(&view), attribute_(attribute) {}
        Anchor& relate(Relation relation, View* other, std::optional<Attribute> attribute, double constant);
        View* view_;
        Attribute attribute_;
        Relation relation_ = Relation::equal;
        Weak<Object> second_;
        Attribute secondAttribute_ = Attribute::notAnAttribute;
        double constant_ = 0;
        bool related_ = false;
    };

    explicit Maker(View& view) : view_(view) {}
    Anchor& left() { return add(Attribute::left); }
    Anchor& right() { return add(Attribute::right); }
    Anchor& top() { return add(Attribute::top); }
    Anchor& bottom() { return add(Attribute::bottom); }
    Anchor& leading() { return add(Attribute::leading); }
    Anchor& trailing() { return add(Attribute::trailing); }
    Anchor& centerX() { return add(Attribute::centerX); }
    Anchor& centerY() { return add(Attribute::centerY); }
    Anchor& width() { return add(Attribute::width); }
    Anchor& height() { return add(Attribute::height); }
    Anchor& bottomMargin() { return add(Attribute::bottomMargin); }
    Anchor& topMargin() { return add(Attribute::topMargin); }
    Anchor& leftMargin() { return add(Attribute::leftMargin); }
    Anchor& rightMargin() { return add(Attribute::rightMargin); }

private:
    friend class Layout;
    Anchor& add(Attribute attribute);
    View& view_;
    std::vector<std::unique_ptr<Anchor>> anchors_;
};

class PLAT_EXPORT Layout {
public:
    static std::vector<Ref<ConstraintHandle>> make(View& view, const std::function<void(Maker&)>& block);
    // Deactivates and forgets every builder constraint whose first item is `view`.
    static void removeAll(View& view);
    // The active builder constraints of `view`, in creation order.
    static std::vector<Ref<LayoutConstraint>> constraintsFor(View& view);
    static constexpr const char* kIdentifier = "layout-builder";
};

// Visual format: exactly "H:|[name]|" and "V:|[name]|" (pin both edges to the superview). Other
// formats are a programming error (assert; nothing in release). The constraints are not added.
PLAT_EXPORT std::vector<Ref<LayoutConstraint>> constraintsWithVisualFormat(
    const std::string& format, const std::map<std::string, Ref<View>>& views);
// Adds the format's constraints to `container` with the views named v0, v1, … in order.
PLAT_EXPORT void addConstraints(View& container, const std::string& format, const std::vector<Ref<View>>& views);
// "H:|[v0]|" then "V:|[v0]|".
PLAT_EXPORT void addUniversalConstraints(View& container, const std::vector<Ref<View>>& views);

}  // namespace plat::ui
