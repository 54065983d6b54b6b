#pragma once
// A stack of arranged subviews. No arrangement math: the properties are recorded and frames are
// set by whoever builds the screen. `addArrangedSubview` also adds a subview;
// `removeArrangedSubview` leaves it a subview until it is removed. Main thread only.

#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/View.h"

namespace plat::ui {

enum class LayoutAxis { horizontal = 0, vertical = 1 };
enum class StackAlignment {
    fill,
    leading,
    top = leading,
    firstBaseline,
    center,
    trailing,
    bottom = trailing,
    lastBaseline
};
enum class StackDistribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };

class PLAT_EXPORT StackView : public View {
public:
    using View::View;
    static Ref<StackView> make(Rect frame = {});
    std::string className() const override { return "StackView"; }

    LayoutAxis axis() const { return axis_; }
    void setAxis(LayoutAxis axis) { axis_ = axis; }
    StackAlignment alignment() const { return alignment_; }
    void setAlignment(StackAlignment alignment) { alignment_ = alignment; }
    StackDistribution distribution() const { return distribution_; }
    void setDistribution(StackDistribution distribution) { distribution_ = distribution; }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing) { spacing_ = spacing; }

    void addArrangedSubview(const Ref<View>& view);
    void removeArrangedSubview(View& view);
    // Arranged views still held by this stack (ones removed from the tree drop out).
    std::vector<Ref<View>> arrangedSubviews() const;

private:
    LayoutAxis axis_ = LayoutAxis::horizontal;
    StackAlignment alignment_ = StackAlignment::fill;
    StackDistribution distribution_ = StackDistribution::fill;
    double spacing_ = 0;
    std::vector<Weak<View>> arranged_;
};

}  // namespace plat::ui
