#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

namespace {

Ref<Label> makeLabel(Rect frame, double fontSize) {
    auto label = Label::make(frame);
    label->setFont(Font::system(fontSize));
    return label;
}

// A constant constraint owned by `holder`, connected as outlet `name`.
void constantOutlet(NibContext& nib, View& holder, const Ref<View>& item, Attribute attribute, double constant,
                    const std::string& name) {
    auto constraint =
        LayoutConstraint::make(item, attribute, Relation::equal, {}, Attribute::notAnAttribute, 1, constant);
    constraint->isActive = true;
    holder.addConstraint(constraint);
    nib.connectOutlet(name, constraint);
}

// A vertical stack that receives rows of tiles one under another, without spacing.
Ref<StackView> makeRowContainer(Rect frame) {
    auto stack = StackView::make(frame);
    stack->setAxis(LayoutAxis::vertical);
    stack->setAlignment(StackAlignment::center);
    stack->setSpacing(0);
    return stack;
}

std::vector<Ref<plat::Object>> paymentSelectorView(NibContext& nib) {
    const double width = Screen::main().bounds().size.width;
    auto root = View::make(Screen::main().bounds());
    auto container = View::make({0, 0, width, Screen::main().bounds().size.height});
    root->addSubview(container);

    auto cancel = Button::make(ButtonType::system, {width - 54, 20, 44, 44});
    cancel->setTitle(std::string("\u2715"));
    container->addSubview(cancel);

    auto tokenView = View::make({0, 70, width, 50});
    auto lbPaymentModes = makeLabel({10, 10, width - 20, 21}, 15);
    auto tokenRows = makeRowContainer({10, 40, width - 20, 0});
    tokenView->addSubview(lbPaymentModes);
    tokenView->addSubview(tokenRows);
    container->addSubview(tokenView);

    auto categoryView = View::make({0, 130, width, 90});
    auto lbOthers = makeLabel({10, 10, width - 20, 21}, 15);
    auto categoryRows = makeRowContainer({10, 40, width - 20, 0});
    categoryView->addSubview(lbOthers);
    categoryView->addSubview(categoryRows);
    container->addSubview(categoryView);

    nib.connectOutlet("view", root);
    nib.connectOutlet("containerView", container);
    nib.connectOutlet("btnCancelPaymentSelector", cancel);
    nib.connectAction(*cancel, kTouchUpInside, "exitFromCategoryView:");
    nib.connectOutlet("tokenView", tokenView);
    nib.connectOutlet("lbPaymentModes", lbPaymentModes);
    nib.connectOutlet("tokenContainerView", tokenRows);
    nib.connectOutlet("categoryView", categoryView);
    nib.connectOutlet("lbOthersPaymentModes", lbOthers);
    nib.connectOutlet("categoryContainerView", categoryRows);
    constantOutlet(nib, *tokenView, lbPaymentModes, Attribute::top, 10, "nslcTokenLabelPosition");
    constantOutlet(nib, *tokenView, tokenView, Attribute::height, 50, "nslcTokenViewHeigth");
    constantOutlet(nib, *tokenRows, tokenRows, Attribute::width, 100, "nslcTokenContainerWidth");
    constantOutlet(nib, *tokenRows, tokenRows, Attribute::height, 0, "nslcTokenContainerHeigth");
    constantOutlet(nib, *categoryView, lbOthers, Attribute::top, 10, "nslcLabelPosition");
    constantOutlet(nib, *categoryView, categoryView, Attribute::height, 90, "nslcCategoryViewHeigth");
    constantOutlet(nib, *categoryRows, categoryRows, Attribute::width, 155, "nslcCategoryContainerWidth");
    constantOutlet(nib, *categoryRows, categoryRows, Attribute::height, 0, "nslcCategoryContainerHeigth");
    return {root};
}

// The content of a selector tile: a box inset by 4 points holding the tile's own views.
Ref<View> tileBox(const Ref<View>& root) {
    auto box = View::make({4, 4, root->frame().size.width - 8, root->frame().size.height - 8});
    box->setBackgroundColor(Color::white());
    root->addSubview(box);
    return box;
}

std::vector<Ref<plat::Object>> categoryContentView(NibContext& nib) {
    auto root = View::make({0, 0, 155, 55});
    auto box = tileBox(root);
    auto logo = ImageView::make({8, 12, 24, 24});
    auto name = makeLabel({38, 0, 105, 47}, 13);
    name->setNumberOfLines(2);
    box->addSubview(logo);
    box->addSubview(name);
    nib.connectOutlet("view", root);
    nib.connectOutlet("containerView", box);
    nib.connectOutlet("imgCategoryLogo", logo);
    nib.connectOutlet("lbCategoryName", name);
    return {root};
}

std::vector<Ref<plat::Object>> tokenContentView(NibContext& nib) {
    auto root = View::make({0, 0, 100, 52});
    auto box = tileBox(root);
    auto logo = ImageView::make({6, 4, 36, 36});
    logo->setContentMode(ContentMode::scaleAspectFit);
    auto number = makeLabel({44, 0, 46, 44}, 11);
    box->addSubview(logo);
    box->addSubview(number);
    nib.connectOutlet("containerView", box);
    nib.connectOutlet("imgBrand", logo);
    nib.connectOutlet("lbCardNumber", number);
    return {root};
}

std::vector<Ref<plat::Object>> testCardForm(NibContext& nib) {
    const double width = Screen::main().bounds().size.width;
    auto root = View::make(Screen::main().bounds());
    root->setBackgroundColor(Color::white());
    auto header = makeLabel({20, 30, width - 80, 30}, 20);
    auto close = Button::make(ButtonType::system, {width - 54, 26, 44, 44});
    close->setTitle(std::string("\u2715"));
    auto indication = makeLabel({20, 70, width - 40, 42}, 14);
    indication->setNumberOfLines(0);
    auto logos = StackView::make({10, 120, width - 20, 70});
    auto separator = View::make({20, 200, width - 40, 1});
    separator->setBackgroundColor(Color::white(0.8));
    auto table = TableView::make({0, 210, width, Screen::main().bounds().size.height - 210});
    for (const auto& view : std::vector<Ref<View>>{header, close, indication, logos, separator, table})
        root->addSubview(view);
    // The brand area hangs below the indication across the screen; the screen ties its bottom to
    // the last row of tiles.
    Layout::make(*logos, [&](Maker& m) {
        m.top().equalTo(*root).offset(120);
        m.left().equalTo(*root).offset(10);
        m.right().equalTo(*root).offset(-10);
    });
    nib.connectOutlet("view", root);
    nib.connectOutlet("lbHeader", header);
    nib.connectOutlet("btnClose", close);
    nib.connectAction(*close, kTouchUpInside, "exitFromTestCardForm:");
    nib.connectOutlet("lbCardSelectionIndication", indication);
    nib.connectOutlet("viewLogoCards", logos);
    nib.connectOutlet("separatorView", separator);
    nib.connectOutlet("tbOptions", table);
    return {root};
}

std::vector<Ref<plat::Object>> brandView(NibContext& nib) {
    auto root = View::make({0, 0, 70, 55});
    auto box = View::make({0, 0, 70, 55});
    auto logo = ImageView::make({15, 4, 40, 28});
    auto name = makeLabel({0, 34, 70, 17}, 10);
    name->setTextAlignment(TextAlignment::center);
    auto button = Button::make(ButtonType::custom, {0, 0, 70, 55});
    box->addSubview(logo);
    box->addSubview(name);
    box->addSubview(button);
    root->addSubview(box);
    nib.connectOutlet("containerView", box);
    nib.connectOutlet("imgBrand", logo);
    nib.connectOutlet("lbBrandName", name);
    nib.connectOutlet("btnBrand", button);
    return {root};
}

}  // namespace

// The nibs of the payment-method selector ("PaymentSelectorView") and its tiles
// ("CategoryContentView", "TokenContentView").
void registerSelectorNibs() {
    registerNibIfMissing("PaymentSelectorView", paymentSelectorView);
    registerNibIfMissing("CategoryContentView", categoryContentView);
    registerNibIfMissing("TokenContentView", tokenContentView);
}

// The nibs of the test-card form ("TestCardForm") and its brand tile ("BrandView").
void registerTestCardFormNibs() {
    registerNibIfMissing("TestCardForm", testCardForm);
    registerNibIfMissing("BrandView", brandView);
}

}  // namespace vemo
