#include "sdk/View/SharedViewNibs.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/TextBoxView.h"

namespace vemo {
namespace {

using namespace plat::ui;
using plat::Ref;

Ref<LayoutConstraint> fixedHeight(View& view, double height) {
    auto handles = Layout::make(view, [&](Maker& m) { m.height().equalTo(height); });
    return handles.front()->constraintRef();
}

}  // namespace

// A bordered box with a content area above a close button; the box is 220 points high as laid out
// here (its top is computed from that height).
std::vector<Ref<plat::Object>> SharedViewNibs::helperView(NibContext&, HelperView& owner) {
    const Rect screen = Screen::main().bounds();
    auto root = View::make(screen);
    const double boxWidth = screen.width() - 40;
    auto container = View::make({20, (screen.height() - 220) / 2, boxWidth, 220});
    root->addSubview(container);
    auto content = View::make({0, 0, boxWidth, 160});
    container->addSubview(content);
    auto close = Button::make(ButtonType::system, {20, 170, boxWidth - 40, 40});
    close->titleLabel().setFont(Font::system(15));
    container->addSubview(close);
    // The box's height as laid out here; the dialog ties the box's bottom to its content, which wins.
    auto height = fixedHeight(*container, 220);
    height->priority = 250;
    Layout::make(*container, [&](Maker& m) {
        m.left().equalTo(*root).offset(20);
        m.right().equalTo(*root).offset(-20);
    });
    // The content area spans the box from its top; the dialog ties the area's bottom to what it holds.
    Layout::make(*content, [&](Maker& m) {
        m.top().equalTo(*container);
        m.left().equalTo(*container);
        m.right().equalTo(*container);
    });
    Layout::make(*close, [&](Maker& m) {
        m.top().equalTo(*content, Attribute::bottom).offset(10);
        m.centerX().equalTo(*container, Attribute::centerX);
    });
    owner.view_ = root;
    owner.containerView_ = container;
    owner.btnClose_ = close;
    owner.nslcContainerViewHeigth_ = height;
    owner.contentView_ = content;
    bindAction(*close, kTouchUpInside, owner, &HelperView::closeHelperView, "closeHelperView");
    return {root};
}

// A centred box: the indicator above a wrapping label.
std::vector<Ref<plat::Object>> SharedViewNibs::loadingView(NibContext&, LoadingView& owner) {
    const Rect screen = Screen::main().bounds();
    auto root = View::make(screen);
    root->setBackgroundColor(Color::black().withAlpha(0.3));
    auto container = View::make({10, (screen.height() - 120) / 2, screen.width() - 20, 120});
    root->addSubview(container);
    auto indicator = ActivityIndicator::make({(screen.width() - 20) / 2 - 18, 10, 37, 37});
    indicator->startAnimating();  // it spins for as long as the overlay is up
    container->addSubview(indicator);
    auto label = Label::make({15, 50, screen.width() - 50, 60});
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    label->setFont(Font::system(15));
    container->addSubview(label);
    auto messageHeight = fixedHeight(*label, 60);
    auto boxHeight = fixedHeight(*container, 120);
    Layout::make(*container, [&](Maker& m) {
        m.centerY().equalTo(*root, Attribute::centerY);
        m.centerX().equalTo(*root, Attribute::centerX);
        m.width().equalTo(screen.width() - 20);
    });
    // The text is measured 50 points narrower than the screen: the label is that wide.
    Layout::make(*label, [&](Maker& m) {
        m.top().equalTo(*container).offset(50);
        m.centerX().equalTo(*container, Attribute::centerX);
        m.width().equalTo(screen.width() - 50);
    });
    owner.view_ = root;
    owner.containerView_ = container;
    owner.lbMessage_ = label;
    owner.nslcMessageHeigth_ = messageHeight;
    owner.nslcContainerViewHeigth_ = boxHeight;
    owner.loadingIndicator_ = indicator;
    return {root};
}

// A box around one wrapping label, inset 5 points across and 15 above and below.
std::vector<Ref<plat::Object>> SharedViewNibs::messageView(NibContext&, TextBoxView& owner) {
    const Rect screen = Screen::main().bounds();
    auto root = View::make({0, 0, screen.width() - 20, 60});
    auto container = View::make({0, 0, screen.width() - 20, 60});
    root->addSubview(container);
    auto label = Label::make({5, 15, screen.width() - 30, 30});
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    label->setFont(Font::system(14));
    container->addSubview(label);
    auto messageHeight = fixedHeight(*label, 30);
    auto boxHeight = fixedHeight(*container, 60);
    // The box fills the banner's width and gives it its height; the text, measured 30 points
    // narrower than the screen, is inset 5 points on each side and 15 above.
    Layout::make(*container, [&](Maker& m) {
        m.top().equalTo(*root);
        m.left().equalTo(*root);
        m.right().equalTo(*root);
    });
    Layout::make(*root, [&](Maker& m) { m.bottom().equalTo(*container, Attribute::bottom); });
    Layout::make(*label, [&](Maker& m) {
        m.top().equalTo(*container).offset(15);
        m.left().equalTo(*container).offset(5);
        m.right().equalTo(*container).offset(-5);
    });
    owner.view_ = root;
    owner.containerView_ = container;
    owner.lbMessage_ = label;
    owner.nslcMessageHeigth_ = messageHeight;
    owner.nslcContainerViewHeigth_ = boxHeight;
    return {root};
}

void registerSharedViewNibs() {
    registerNibIfMissing("HelperView", typedNibBuilder<HelperView>(&SharedViewNibs::helperView));
    registerNibIfMissing("LoadingView", typedNibBuilder<LoadingView>(&SharedViewNibs::loadingView));
    registerNibIfMissing("MessageView", typedNibBuilder<TextBoxView>(&SharedViewNibs::messageView));
}

}  // namespace vemo
