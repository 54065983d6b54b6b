/*
 * Shows a message in a banner whose height follows its text. Set the text before calling
 * configureConstrainsForMsgView(), which measures what the label holds at that moment.
 */
#include "sdk/View/MessageView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using plat::ui::Attribute;

plat::Ref<MessageView> MessageView::make(plat::ui::Rect frame) {
    // The nib is loaded after construction, because an object cannot hand out shared references to
    // itself from its constructor.
    auto banner = std::make_shared<MessageView>(frame);
    banner->initializeSubviews();
    return banner;
}

void MessageView::initializeSubviews() { loadContent(kContentXibName, ThemeResource::getColorForTextError()); }

void MessageView::setMessageText(const std::string& text) {
    if (auto label = lbMessage_.lock()) label->setText(text);
}

std::optional<std::string> MessageView::getMessage() const {
    auto label = lbMessage_.lock();
    // A missing label and a label without text look the same to the caller.
    return label ? label->text() : std::nullopt;
}

double MessageView::configureConstrainsForMsgView(plat::ui::View& referenceVerticalView, plat::ui::View& parentView) {
    auto label = lbMessage_.lock();
    if (!view_ || !label) return 0;
    const double height = sizeToText(label->text().value_or(""), kTextInset, 0, kContainerExtra);
    plat::ui::Layout::make(*view_, [&](plat::ui::Maker& m) {
        m.top().equalTo(referenceVerticalView, Attribute::bottom).offset(kSpaceBelowReference);
        m.width().equalTo(parentView, Attribute::width).offset(-kNarrowerThanParent);
        m.centerX().equalTo(referenceVerticalView, Attribute::centerX);
    });
    shadowBox();
    // A text 40 points high returns 70; the gap of 30 points above the banner is not included.
    return height + kContainerExtra;
}

}  // namespace vemo
