/*
 * Fills a busy box with a text and sizes the box to it. customizeView() has to come first: it
 * loads the nib that supplies the outlets and keeps the text that configureConstrainsForView()
 * measures.
 */
#include "sdk/View/LoadingView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using plat::ui::Attribute;

plat::ui::ActivityIndicator* LoadingView::loadingIndicator() const { return loadingIndicator_.lock().get(); }

void LoadingView::customizeView(const std::string& message) {
    message_ = message;
    loadContent(kContentXibName, ThemeResource::getSdkPrimaryColor());
    // Follows loadContent(), since the label outlet is empty until the nib is loaded.
    if (auto label = lbMessage_.lock()) label->setText(message_);
    if (auto indicator = loadingIndicator_.lock()) indicator->setColor(ThemeResource::getSdkPrimaryColor());
}

void LoadingView::configureConstrainsForView(plat::ui::View& parentView) {
    if (!view_ || lbMessage_.expired()) return;
    plat::ui::Layout::make(*view_, [&](plat::ui::Maker& m) {
        m.leftMargin().equalTo(parentView, Attribute::leftMargin);
        m.rightMargin().equalTo(parentView, Attribute::rightMargin);
        m.topMargin().equalTo(parentView, Attribute::topMargin);
        m.bottomMargin().equalTo(parentView, Attribute::bottomMargin);
    });
    // A text measuring 40 points high gives a message height of 70 and a box height of 120.
    sizeToText(message_, kTextInset, kMessageExtra, kContainerExtra);
    layoutSubviews();
    shadowBox();
}

}  // namespace vemo
