#pragma once
// Test support only (never part of the shipped library): the views of a drop-down list, which the
// list keeps private (see DropDownZQ.h and DropDownViews.h). Read-only use: a test changes a list
// only through its operations or as a person would, through real or driven input on these views.
// Main thread only, as the list.

#include "sdk/View/DropDown/src/DropDownZQ.h"

namespace vemo {

class DropDownZQTestAccess {
public:
    explicit DropDownZQTestAccess(const DropDownZQ& list) : views_(list.views_) {}

    plat::ui::TableView& tableView() const { return views_.table(); }
    plat::ui::View& tableViewContainer() const { return views_.container(); }
    plat::ui::View& dismissableView() const { return views_.background(); }
    // Null until first needed.
    plat::ui::ImageView* arrowIndication() const { return views_.arrow(); }
    // Null until the list's first constraint pass.
    plat::ui::LayoutConstraint* xConstraint() const { return views_.xConstraint(); }
    plat::ui::LayoutConstraint* yConstraint() const { return views_.yConstraint(); }
    plat::ui::LayoutConstraint* widthConstraint() const { return views_.widthConstraint(); }
    plat::ui::LayoutConstraint* heightConstraint() const { return views_.heightConstraint(); }

private:
    const DropDownViews& views_;
};

// `parts(*list).tableView()` reads as the test means it.
inline DropDownZQTestAccess parts(const DropDownZQ& list) { return DropDownZQTestAccess(list); }

}  // namespace vemo
