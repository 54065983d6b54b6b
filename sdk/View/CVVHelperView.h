#pragma once
// The content of the security-code help dialog: a picture and a text about the security code,
// chosen by the card's brand (the AMEX ones for the brand name "AMEX" in any letter case, the
// generic ones for every other name, AMEX bank variants and DEFAULT included), in a view loaded
// from the nib "CVVHelpView" that sizes itself to its text: the text is measured 30 points
// narrower than the reference width (the screen's), and the box is text height + picture height
// + 30 points high. A nib or outlet that is missing leaves the view empty (nothing is measured).
// Made anew for each showing. Main thread only.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

// Registers the card-entry nibs ("CVVHelpView").
void registerCardNumberNibs();

class CVVHelperView : public plat::ui::View {
public:
    static constexpr const char* kContentXibName = "CVVHelpView";

    static plat::Ref<CVVHelperView> make(const std::string& cardName, double referenceWidth);
    using plat::ui::View::View;

    std::string className() const override { return "CVVHelperView"; }

    void initialize(const std::string& cardName, double referenceWidth);
    void configureViewByCard(const std::string& cardName, double referenceWidth);

private:
    friend void registerCardNumberNibs();  // registers `buildNib`
    friend class CVVHelperViewTestAccess;  // tests/support: the outlets, read-only

    // The nib "CVVHelpView": assigns the outlets.
    static std::vector<plat::Ref<plat::Object>> buildNib(plat::ui::NibContext& nib, CVVHelperView& help);

    // Outlets (weak).
    plat::Weak<plat::ui::View> containerView_;
    plat::Weak<plat::ui::Label> lbHelpMessage_;
    plat::Weak<plat::ui::ImageView> imgHelpImage_;
    plat::Weak<plat::ui::LayoutConstraint> nslcMessageHeight_;
    plat::Weak<plat::ui::LayoutConstraint> nslcContainerViewHeigth_;
    plat::Weak<plat::ui::LayoutConstraint> nslcImageViewHeigth_;
};

}  // namespace vemo
