#pragma once
// Base of the small views whose content comes from a nib of the SDK bundle with the view itself as
// owner (the selector and test-card tiles): `initializeSubviews()` loads the nib named `kXibName`,
// whose typed builder assigns the view's outlets, takes the first top-level object as the content
// view (`contentRoot()`), adds it as a subview sized to the bounds, and runs `layoutSubviews()` once.
// A missing nib, or a first object that is no view, leaves the view empty (the nib registry records
// the missing nib). Build through `make<T>(frame)`: loading needs the view to be shared already.
// Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

namespace vemo {

class NibContentView : public plat::ui::View {
public:
    NibContentView(plat::ui::Rect frame, std::string xibName);

    // A new view of type T (constructed from `frame`) with its nib loaded.
    template <class T> static plat::Ref<T> make(plat::ui::Rect frame) {
        auto view = std::make_shared<T>(frame);
        view->initializeSubviews();
        return view;
    }

    virtual void initializeSubviews();

    const std::string kXibName;
    // The nib's first top-level object (null until loaded, or without the nib).
    plat::ui::View* contentRoot() const { return contentRoot_.lock().get(); }

private:
    // Owned by this view's subviews.
    plat::Weak<plat::ui::View> contentRoot_;
};

}  // namespace vemo
