#pragma once
// The test-card form's tile of one test brand (nib "BrandView"): the brand's logo (looked up by
// name, ignoring case) and its name as the test-card file writes it, and the button `btnBrand()` that
// the test-card form wires, tags and borders. Its accessibility identifier is "btnBrandId"
// followed by the brand name; the logo view's tag is the brand's id. No box of its own: its look
// comes from the nib. Main thread only; build with BrandView::make(frame).

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sdk/Model/TestCard/TestBrand.h"
#include "sdk/View/NibContentView.h"

namespace vemo {

class BrandView : public NibContentView {
public:
    explicit BrandView(plat::ui::Rect frame) : NibContentView(frame, "BrandView") {}
    static plat::Ref<BrandView> make(plat::ui::Rect frame) { return NibContentView::make<BrandView>(frame); }
    std::string className() const override { return "BrandView"; }

    void configure(const TestBrand& testBrand);
    // The tile's button, which the test-card form wires, tags and borders (null without the nib).
    plat::ui::Button* btnBrand() const { return btnBrand_.lock().get(); }

private:
    friend struct SelectorNibs;  // assigns the outlets
    friend class BrandViewTestAccess;  // tests/support: the outlets, read-only

    // Outlets (weak).
    plat::Weak<plat::ui::ImageView> imgBrand_;
    plat::Weak<plat::ui::Label> lbBrandName_;
    plat::Weak<plat::ui::View> containerView_;
    plat::Weak<plat::ui::Button> btnBrand_;
};

}  // namespace vemo
