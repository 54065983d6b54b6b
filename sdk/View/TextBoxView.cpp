/*
 * Puts a nib's text box into the view and sizes it by changing the constants of two height
 * constraints. The content has to be loaded before any sizing, because the measurement uses the
 * label's themed font and the nib's builder supplies the constraints. Weak outlets are locked at
 * each use, and a missing one just skips its step.
 */
#include "sdk/View/TextBoxView.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasure.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/ViewUtil.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/ThemedFont.h"

#include <limits>

namespace vemo {

plat::ui::Label* TextBoxView::lbMessage() const { return lbMessage_.lock().get(); }
plat::ui::LayoutConstraint* TextBoxView::nslcMessageHeigth() const { return nslcMessageHeigth_.lock().get(); }
plat::ui::LayoutConstraint* TextBoxView::nslcContainerViewHeigth() const {
    return nslcContainerViewHeigth_.lock().get();
}

void TextBoxView::loadContent(const char* nibName, const plat::ui::Color& textColor) {
    auto objects = loadLibraryNib(nibName, this);
    if (!objects.empty())
        if (auto root = plat::kindOf<plat::ui::View>(objects.front())) {
            addSubview(root);
            root->setFrame(bounds());
        }
    if (auto container = containerView_.lock()) container->setBackgroundColor(ThemeResource::getColorForBackground());
    if (auto label = lbMessage_.lock()) {
        label->setTextColor(textColor);
        applyPreferredFont(*label);
    }
}

double TextBoxView::sizeToText(const std::string& text, double inset, double messageExtra, double containerExtra) {
    auto label = lbMessage_.lock();
    // Without a label the default label font still gives a height to return.
    const plat::ui::Font font = label ? label->effectiveFont() : plat::ui::Font::defaultLabel();
    // On a screen 320 points wide an inset of 50 wraps at 270 points. The inset has to match the
    // label's laid-out width, or the lines break differently from the measured ones.
    const double width = plat::ui::Screen::main().bounds().width() - inset;
    // The height is left unbounded so that long text is measured whole.
    const double height = plat::ui::boundingRect(text, {width, std::numeric_limits<double>::max()}, font,
                                                 plat::ui::kUsesLineFragmentOrigin)
                              .height();
    if (auto constraint = nslcMessageHeigth_.lock()) constraint->constant = height + messageExtra;
    if (auto constraint = nslcContainerViewHeigth_.lock()) constraint->constant = height + containerExtra;
    return height;
}

void TextBoxView::shadowBox() { ViewUtil::createShadowForView(containerView_.lock().get()); }

void TextBoxView::layoutSubviews() {
    View::layoutSubviews();
    shadowBox();
}

}  // namespace vemo
