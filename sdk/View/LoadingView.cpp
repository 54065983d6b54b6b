#include "sdk/View/LoadingView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasure.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/ViewUtil.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/ThemedFont.h"

#include <limits>

namespace vemo {

using plat::ui::Attribute;

LoadingView::LoadingView(plat::ui::Rect frame) : View(frame) {}

plat::ui::Label* LoadingView::lbMessage() const { return lbMessage_.lock().get(); }
plat::ui::LayoutConstraint* LoadingView::nslcMessageHeigth() const { return nslcMessageHeigth_.lock().get(); }
plat::ui::LayoutConstraint* LoadingView::nslcContainerViewHeigth() const {
    return nslcContainerViewHeigth_.lock().get();
}
plat::ui::ActivityIndicator* LoadingView::loadingIndicator() const { return loadingIndicator_.lock().get(); }

void LoadingView::customizeView(const std::string& message) {
    message_ = message;
    auto objects = loadLibraryNib(kContentXibName, this);
    if (!objects.empty())
        if (auto root = plat::kindOf<plat::ui::View>(objects.front())) {
            addSubview(root);
            root->setFrame(bounds());
        }
    if (auto container = containerView_.lock()) container->setBackgroundColor(ThemeResource::getColorForBackground());
    if (auto label = lbMessage_.lock()) {
        label->setTextColor(ThemeResource::getSdkPrimaryColor());
        label->setText(message_);
        applyPreferredFont(*label);
    }
    if (auto indicator = loadingIndicator_.lock()) indicator->setColor(ThemeResource::getSdkPrimaryColor());
}

void LoadingView::configureConstrainsForView(plat::ui::View& parentView) {
    auto label = lbMessage_.lock();
    if (!view_ || !label) return;
    plat::ui::Layout::make(*view_, [&](plat::ui::Maker& m) {
        m.leftMargin().equalTo(parentView, Attribute::leftMargin);
        m.rightMargin().equalTo(parentView, Attribute::rightMargin);
        m.topMargin().equalTo(parentView, Attribute::topMargin);
        m.bottomMargin().equalTo(parentView, Attribute::bottomMargin);
    });
    const double width = plat::ui::Screen::main().bounds().width() - kTextInset;
    const double height = plat::ui::boundingRect(message_, {width, std::numeric_limits<double>::max()},
                                                 label->effectiveFont(), plat::ui::kUsesLineFragmentOrigin)
                              .height();
    if (auto constraint = nslcMessageHeigth_.lock()) constraint->constant = height + kMessageExtra;
    if (auto constraint = nslcContainerViewHeigth_.lock()) constraint->constant = height + kContainerExtra;
    layoutSubviews();
    ViewUtil::createShadowForView(containerView_.lock().get());
}

void LoadingView::layoutSubviews() {
    View::layoutSubviews();
    ViewUtil::createShadowForView(containerView_.lock().get());
}

bool LoadingView::setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) {
    if (name == "view")
        view_ = plat::kindOf<plat::ui::View>(object);
    else if (name == "containerView")
        containerView_ = plat::kindOf<plat::ui::View>(object);
    else if (name == "lbMessage")
        lbMessage_ = plat::kindOf<plat::ui::Label>(object);
    else if (name == "nslcMessageHeigth")
        nslcMessageHeigth_ = plat::kindOf<plat::ui::LayoutConstraint>(object);
    else if (name == "nslcContainerViewHeigth")
        nslcContainerViewHeigth_ = plat::kindOf<plat::ui::LayoutConstraint>(object);
    else if (name == "loadingIndicator")
        loadingIndicator_ = plat::kindOf<plat::ui::ActivityIndicator>(object);
    else
        return false;
    return true;
}

}  // namespace vemo
