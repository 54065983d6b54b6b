#pragma once
// The device screen: bounds (default 375×667 points) and scale (default 2), settable for tests
// and the demo. Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {

class PLAT_EXPORT Screen {
public:
    static Screen& main();
    Rect bounds() const { return bounds_; }
    double scale() const { return scale_; }
    void setBounds(Rect bounds) { bounds_ = bounds; }
    void setScale(double scale) { scale_ = scale; }

private:
    Rect bounds_{0, 0, 375, 667};
    double scale_ = 2;
};

}  // namespace plat::ui
