#pragma once
// The rounded drop shadow of the library's boxes (the busy overlay's and banner's boxes, the form's
// card box). `createShadowForView` lays the view out, sets the shadow colour to white and, unless
// the view is hidden, sets corner radius 5, black shadow at opacity 0.5, offset (0, 0), radius 5
// and a plain rectangle path of the bounds at the time of the call (callers call again after every
// layout change). A hidden view keeps its other shadow values, now with a white shadow colour.
// Main thread only.

namespace plat::ui {
class View;
}

namespace vemo {

struct ViewUtil {
    static void createShadowForView(plat::ui::View* view);
};

}  // namespace vemo
