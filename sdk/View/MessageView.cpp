#include "sdk/View/MessageView.h"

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

MessageView::MessageView(plat::ui::Rect frame) : View(frame) {}

plat::Ref<MessageView> MessageView::make(plat::ui::Rect frame) {
    auto banner = std::make_shared<MessageView>(frame);
    banner->initializeSubviews();
    return banner;
}

plat::ui::Label* MessageView::lbMessage() const { return lbMessage_.lock().get(); }
plat::ui::LayoutConstraint* MessageView::nslcMessageHeigth() const { return nslcMessageHeigth_.lock().get(); }
plat::ui::LayoutConstraint* MessageView::nslcContainerViewHeigth() const {
    return nslcContainerViewHeigth_.lock().get();
}

void MessageView::initializeSubviews() {
    auto objects = loadLibraryNib(kContentXibName, this);
    if (!objects.empty())
        if (auto root = plat::kindOf<plat::ui::View>(objects.front())) {
            addSubview(root);
            root->setFrame(bounds());
        }
    if (auto container = containerView_.lock()) container->setBackgroundColor(ThemeResource::getColorForBackground());
    if (auto label = lbMessage_.lock()) {
        label->setTextColor(ThemeResource::getColorForTextError());
        applyPreferredFont(*label);
    }
}

void MessageView::setMessageText(const std::string& text) {
    if (auto label = lbMessage_.lock()) label->setText(text);
}

std::optional<std::string> MessageView::getMessage() const {
    auto label = lbMessage_.lock();
    return label ? label->text() : std::nullopt;
}

double MessageView::configureConstrainsForMsgView(plat::ui::View& referenceVerticalView, plat::ui::View& parentView) {
    auto label = lbMessage_.lock();
    if (!view_ || !label) return 0;
    const std::string text = label->text().value_or("");
    const double width = plat::ui::Screen::main().bounds().width() - kTextInset;
    const double height = plat::ui::boundingRect(text, {width, std::numeric_limits<double>::max()},
                                                 label->effectiveFont(), plat::ui::kUsesLineFragmentOrigin)
                              .height();
    if (auto constraint = nslcMessageHeigth_.lock()) constraint->constant = height;
    auto boxHeight = nslcContainerViewHeigth_.lock();
    if (boxHeight) boxHeight->constant = height + kContainerExtra;
    plat::ui::Layout::make(*view_, [&](plat::ui::Maker& m) {
        m.top().equalTo(referenceVerticalView, Attribute::bottom).offset(kSpaceBelowReference);
        m.width().equalTo(parentView, Attribute::width).offset(-kNarrowerThanParent);
        m.centerX().equalTo(referenceVerticalView, Attribute::centerX);
    });
    ViewUtil::createShadowForView(containerView_.lock().get());
    return boxHeight ? boxHeight->constant : height + kContainerExtra;
}

void MessageView::layoutSubviews() {
    View::layoutSubviews();
    ViewUtil::createShadowForView(containerView_.lock().get());
}

bool MessageView::setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) {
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
    else
        return false;
    return true;
}

}  // namespace vemo
