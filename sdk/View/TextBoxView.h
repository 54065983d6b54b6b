#pragma once
// The common part of the busy overlay and the message banner: a nib-backed box around one text
// label whose height follows the measured text.
//  - `loadContent(nib, textColor)` loads the nib with this view as owner, adds its first view over
//    this view's bounds, gives the box the theme background, the label `textColor` and the theme's
//    font at the nib's point size (an unknown face leaves the label with no font);
//  - `sizeToText(text, inset, messageExtra, containerExtra)` measures `text` wrapped at the screen
//    width − `inset` in the label's font (h, not rounded), sets the message height constraint to
//    h + `messageExtra` and the box height constraint to h + `containerExtra`, and returns h;
//  - every layout pass re-shadows the box.
// Outlets: `view` (strong), `containerView`, `lbMessage`, `nslcMessageHeigth`,
// `nslcContainerViewHeigth` (weak). Without a nib nothing is connected and the operations of the
// subclasses have nothing to work on. Main thread only.

#include "platform/ui/View.h"

#include <string>

namespace plat::ui {
class Label;
class LayoutConstraint;
}  // namespace plat::ui

namespace vemo {

class TextBoxView : public plat::ui::View {
public:
    plat::ui::View* contentRoot() const { return view_.get(); }
    plat::ui::View* containerView() const { return containerView_.lock().get(); }
    plat::ui::Label* lbMessage() const;
    plat::ui::LayoutConstraint* nslcMessageHeigth() const;
    plat::ui::LayoutConstraint* nslcContainerViewHeigth() const;

    void layoutSubviews() override;

protected:
    friend struct SharedViewNibs;  // assigns the outlets

    explicit TextBoxView(plat::ui::Rect frame) : View(frame) {}
    void loadContent(const char* nibName, const plat::ui::Color& textColor);
    double sizeToText(const std::string& text, double inset, double messageExtra, double containerExtra);
    void shadowBox();

    plat::Ref<plat::ui::View> view_;
    plat::Weak<plat::ui::View> containerView_;
    plat::Weak<plat::ui::Label> lbMessage_;
    plat::Weak<plat::ui::LayoutConstraint> nslcMessageHeigth_;
    plat::Weak<plat::ui::LayoutConstraint> nslcContainerViewHeigth_;
};

}  // namespace vemo
