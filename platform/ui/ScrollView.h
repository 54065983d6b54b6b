#pragma once
// A scrolling container without physics: the content offset is the bounds origin (so `convert`
// subtracts it), the content size is recorded, and an animated offset change is recorded as an
// animation (applied at once, like every animation). Main thread only.

#include "platform/foundation/Export.h"
#include "platform/ui/View.h"

namespace plat::ui {

class PLAT_EXPORT ScrollView : public View {
public:
    using View::View;
    static Ref<ScrollView> make(Rect frame = {});
    std::string className() const override { return "ScrollView"; }

    Point contentOffset() const { return boundsOrigin_; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    // Recorded: how many times the indicators were flashed.
    void flashScrollIndicators() { ++flashes_; }
    int flashCount() const { return flashes_; }

private:
    Size contentSize_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    int flashes_ = 0;
};

}  // namespace plat::ui
