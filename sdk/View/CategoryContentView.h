#pragma once
// The selector tile of one payment-method category (nib "CategoryContentView"): the category's
// localized name in a bordered box. The text is the string table's "kLangValue_<name>_Key"; a text
// missing from the table (or one that still contains "kLangValue") shows the plain name and sends
// one error event. The tile handles no touches: the selector lays its own button over it.
// Main thread only (`configure` checks it); build with NibContentView::make<CategoryContentView>(frame).

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sdk/View/NibContentView.h"

namespace vemo {

class CategoryContentView : public NibContentView {
public:
    explicit CategoryContentView(plat::ui::Rect frame) : NibContentView(frame, "CategoryContentView") {}
    static plat::Ref<CategoryContentView> make(plat::ui::Rect frame) {
        return NibContentView::make<CategoryContentView>(frame);
    }
    std::string className() const override { return "CategoryContentView"; }

    void configure(const std::string& name);
    void layoutSubviews() override;

private:
    friend struct SelectorNibs;  // assigns the outlets
    friend class CategoryContentViewTestAccess;  // tests/support: the outlets, read-only

    // Outlets (weak).
    plat::Weak<plat::ui::ImageView> imgCategoryLogo_;
    plat::Weak<plat::ui::Label> lbCategoryName_;
    plat::Weak<plat::ui::View> containerView_;
};

}  // namespace vemo
