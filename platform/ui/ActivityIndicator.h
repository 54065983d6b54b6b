#pragma once
// A busy spinner: colour and animating state only. Hidden while stopped when
// `hidesWhenStopped` (default true). Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/View.h"

namespace plat::ui {

class PLAT_EXPORT ActivityIndicator : public View {
public:
    using View::View;
    static Ref<ActivityIndicator> make(Rect frame = {});
    std::string className() const override { return "ActivityIndicator"; }

    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> color);
    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

private:
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace plat::ui
