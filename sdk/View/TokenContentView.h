#pragma once
// The selector tile of one saved card (nib "TokenContentView"): the brand's logo and the card
// number reduced to "••••" and its last four characters (grapheme clusters; fewer when the number
// is shorter), in the same bordered box as the category tile. Never shows more than four
// characters of the number. Main thread only (`configure` checks it); build with
// TokenContentView::make(frame).

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sdk/View/NibContentView.h"

namespace vemo {

class TokenContentView : public NibContentView {
public:
    explicit TokenContentView(plat::ui::Rect frame) : NibContentView(frame, "TokenContentView") {}
    static plat::Ref<TokenContentView> make(plat::ui::Rect frame) {
        return NibContentView::make<TokenContentView>(frame);
    }
    std::string className() const override { return "TokenContentView"; }

    // "••••" followed by the last four characters of `number`.
    static std::string maskedNumber(const std::string& number);

    void configure(const std::string& number, const std::string& brandName);
    void layoutSubviews() override;

private:
    friend struct SelectorNibs;  // assigns the outlets
    friend class TokenContentViewTestAccess;  // tests/support: the outlets, read-only

    // Outlets (weak).
    plat::Weak<plat::ui::ImageView> imgBrand_;
    plat::Weak<plat::ui::Label> lbCardNumber_;
    plat::Weak<plat::ui::View> containerView_;
};

}  // namespace vemo
