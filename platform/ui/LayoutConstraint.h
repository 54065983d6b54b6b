#pragma once
// A recorded layout relation "first.attr (=|>=|<=) second.attr × multiplier + constant". There is
// no solver: constraints never move frames; screens change `constant` at any time and tests read
// the values back. Items are held weakly. Main thread only.

#include <string>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

namespace plat::ui {

enum class Attribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    topMargin,
    bottomMargin,
    leftMargin,
    rightMargin,
    notAnAttribute
};
enum class Relation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

class PLAT_EXPORT LayoutConstraint : public Object {
public:
    std::string className() const override { return "LayoutConstraint"; }

    static Ref<LayoutConstraint> make(Weak<Object> firstItem, Attribute firstAttr, Relation relation,
                                      Weak<Object> secondItem, Attribute secondAttr, double multiplier,
                                      double constant);

    Weak<Object> firstItem;
    Attribute firstAttr = Attribute::notAnAttribute;
    Relation relation = Relation::equal;
    Weak<Object> secondItem;
    Attribute secondAttr = Attribute::notAnAttribute;
    double multiplier = 1;
    double constant = 0;
    bool isActive = false;
    float priority = 1000;
    std::string identifier;
};

}  // namespace plat::ui
