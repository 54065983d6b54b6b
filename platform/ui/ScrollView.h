#pragma once
// A scrolling container without physics: the content offset is the bounds origin (so `convert`
// subtracts it), the content size is recorded, and an animated offset change is recorded as an
// animation (applied at once, like every animation). Where the views are shown on a display, the
// display gives the content size from the laid-out content, keeps the offset within it and moves
// the offset by the person's wheel, drag and keys. Main thread only.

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
    // The largest offset that still shows content (0 on an axis whose content fits).
    Point maximumContentOffset() const;
    // `offset` kept within [0, maximumContentOffset()].
    Point clampedContentOffset(Point offset) const;
    // Scrolls (as little as it takes, within the content) so that `rect`, in the content's
    // coordinates, shows within `visible` (also in the content's coordinates; the bounds when
    // omitted). A rect larger than the visible part shows its top-left.
    void scrollRectToVisible(Rect rect, bool animated);
    void scrollRectToVisible(Rect rect, bool animated, Rect visible);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    // Recorded: how many times the indicators were flashed.
    void flashScrollIndicators() { ++flashes_; }
    int flashCount() const { return flashes_; }

protected:
    // Called after the content offset changed (a list shows the rows that came into view).
    virtual void contentOffsetChanged() {}

private:
    Size contentSize_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    int flashes_ = 0;
};

}  // namespace plat::ui
