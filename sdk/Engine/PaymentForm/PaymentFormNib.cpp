#include "sdk/Engine/PaymentForm/PaymentFormNib.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

namespace {

using namespace plat::ui;
using plat::Ref;
using plat::Weak;

constexpr double kHeaderHeight = 110;
constexpr double kTestButtonSize = 50;  // the round test-card button's side
// The card box and the save-card box lie this far in from the screen's sides; a phone narrower
// than kNarrowScreen gives them its whole width, so that the two halves of the expiry and security
// code row keep room for what they show.
constexpr double kBoxInset = 10;
constexpr double kNarrowScreen = 360;

}  // namespace

std::vector<plat::Ref<plat::Object>> PaymentFormNib::build(NibContext&, PaymentFormViewController& form) {
    const Rect screen = Screen::main().bounds();
    const double width = screen.size.width;
    const double height = screen.size.height;

    auto root = View::make({0, 0, width, height});
    auto main = View::make({0, 0, width, height});
    root->addSubview(main);
    addUniversalConstraints(*root, {main});

    auto header = View::make({0, 0, width, kHeaderHeight});
    auto quit = Button::make(ButtonType::custom, {width - 44, 20, 44, 44});
    quit->setTitle("✕");
    // Both clear of the quit button. A name too long for the line keeps its start, the shop's own
    // words; an order reference keeps its end, the digits that tell one order from the next.
    auto shop = Label::make({20, 20, width - 84, 24});
    shop->setLineBreakMode(LineBreakMode::byTruncatingTail);
    auto order = Label::make({20, 48, width - 84, 20});
    order->setLineBreakMode(LineBreakMode::byTruncatingMiddle);
    auto amountLabel = Label::make({20, 72, width - 40, 28});
    for (const auto& v : std::vector<Ref<View>>{quit, shop, order, amountLabel}) header->addSubview(v);
    main->addSubview(header);
    // The header spans the screen at any width, and the close button keeps to its trailing edge.
    Layout::make(*header, [&](Maker& make) {
        make.top().equalTo(*main);
        make.left().equalTo(*main);
        make.right().equalTo(*main);
        make.height().equalTo(kHeaderHeight);
    });
    Layout::make(*quit, [&](Maker& make) {
        make.top().equalTo(*header).offset(20);
        make.trailing().equalTo(*header);
        make.width().equalTo(44);
        make.height().equalTo(44);
    });
    // The texts follow the header's width: the shop's name and the order line end 20 points before
    // the close button, the amount 20 points before the header's edge.
    Layout::make(*shop, [&](Maker& make) {
        make.top().equalTo(*header).offset(20);
        make.left().equalTo(*header).offset(20);
        make.right().equalTo(*quit, Attribute::left).offset(-20);
        make.height().equalTo(24);
    });
    Layout::make(*order, [&](Maker& make) {
        make.top().equalTo(*header).offset(48);
        make.left().equalTo(*header).offset(20);
        make.right().equalTo(*quit, Attribute::left).offset(-20);
        make.height().equalTo(20);
    });
    Layout::make(*amountLabel, [&](Maker& make) {
        make.top().equalTo(*header).offset(72);
        make.left().equalTo(*header).offset(20);
        make.right().equalTo(*header).offset(-20);
        make.height().equalTo(28);
    });

    // The test banner starts in the production state: hidden, without room (its height constraint
    // at 0) and its test-card button disabled; only test mode gives it room and turns it on.
    auto test = View::make({0, kHeaderHeight, width, 0});
    test->setHidden(true);
    auto workMode = Label::make({20, 0, width - kTestButtonSize - 60, 0});
    workMode->setTextAlignment(TextAlignment::center);
    // The banner is transparent over the screen's primary colour: its text reads as the header's.
    workMode->setTextColor(ThemeResource::getSdkSecondaryColor());
    auto testButton =
        Button::make(ButtonType::custom, {width - kTestButtonSize - 20, 0, kTestButtonSize, kTestButtonSize});
    testButton->setEnabled(false);
    testButton->setImage(Image::named("ImgTestCards", *BundleUtil::getBundle()), kStateNormal);
    test->addSubview(workMode);
    test->addSubview(testButton);
    main->addSubview(test);
    auto testHeight = LayoutConstraint::make(test, Attribute::height, Relation::equal, Weak<plat::Object>(),
                                             Attribute::notAnAttribute, 1, 0);
    test->addConstraint(testHeight);
    Layout::make(*test, [&](Maker& make) {
        make.top().equalTo(*header, Attribute::bottom);
        make.left().equalTo(*main);
        make.right().equalTo(*main);
    });
    Layout::make(*workMode, [&](Maker& make) {
        make.top().equalTo(*test);
        make.bottom().equalTo(*test);
        make.left().equalTo(*test).offset(20);
        make.right().equalTo(*testButton, Attribute::left).offset(-20);
    });
    Layout::make(*testButton, [&](Maker& make) {
        make.centerY().equalTo(*test);
        make.right().equalTo(*test).offset(-20);
        make.width().equalTo(kTestButtonSize);
        make.height().equalTo(kTestButtonSize);
    });

    const double boxInset = width < kNarrowScreen ? 0 : kBoxInset;
    auto scroll = ScrollView::make({0, kHeaderHeight, width, height - kHeaderHeight});
    auto content = View::make({0, 0, width, height - kHeaderHeight});
    auto cards = View::make({10, 20, width - 20, 100});
    auto doRegister = View::make({10, 140, width - 20, 60});
    doRegister->setHidden(true);
    auto pay = Button::make(ButtonType::custom, {20, 220, width - 40, 50});
    // The form's body and its boxes are white: the screen's own colour (the theme's primary, which
    // is also Pay's) shows only in the header.
    for (const auto& v : std::vector<Ref<View>>{scroll, cards, doRegister}) v->setBackgroundColor(Color::white());
    for (const auto& v : std::vector<Ref<View>>{cards, doRegister, pay}) content->addSubview(v);
    scroll->addSubview(content);
    main->addSubview(scroll);
    Layout::make(*scroll, [&](Maker& make) {
        make.top().equalTo(*test, Attribute::bottom);
        make.left().equalTo(*main);
        make.right().equalTo(*main);
        make.bottom().equalTo(*main);
    });
    Layout::make(*content, [&](Maker& make) {
        make.top().equalTo(*scroll);
        make.left().equalTo(*scroll);
        make.width().equalTo(*scroll);
    });
    // The nib's own constraints, not the builder's: the form replaces the container's builder
    // constraints each time it adds a renderer, and the container's place must stay.
    cards->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addConstraints(
        {LayoutConstraint::make(cards, Attribute::top, Relation::equal, content, Attribute::top, 1, 20),
         LayoutConstraint::make(cards, Attribute::left, Relation::equal, content, Attribute::left, 1, boxInset),
         LayoutConstraint::make(cards, Attribute::right, Relation::equal, content, Attribute::right, 1, -boxInset)});
    Layout::make(*doRegister, [&](Maker& make) {
        make.top().equalTo(*cards, Attribute::bottom).offset(20);
        make.left().equalTo(*content).offset(boxInset);
        make.right().equalTo(*content).offset(-boxInset);
    });
    Layout::make(*pay, [&](Maker& make) {
        make.top().equalTo(*doRegister, Attribute::bottom).offset(20);
        make.left().equalTo(*content).offset(20);
        make.right().equalTo(*content).offset(-20);
        make.height().equalTo(50);
    });

    auto auth = View::make({0, 0, width, height});
    main->addSubview(auth);
    addUniversalConstraints(*main, {auth});

    form.setNibView(root);
    form.viewMainContainer_ = main;
    form.headerView_ = header;
    form.btnQuitPaymentView_ = quit;
    form.lbShopName_ = shop;
    form.lbOrderId_ = order;
    form.lbAmount_ = amountLabel;
    form.testView_ = test;
    form.lbWorkMode_ = workMode;
    form.nslyConstraintModeWork_ = testHeight;
    form.scrollView_ = scroll;
    form.contentView_ = content;
    form.cardContainerView_ = cards;
    form.doRegisterContainerView_ = doRegister;
    form.btnPay_ = pay;
    form.btnTestForm_ = testButton;
    form.authView_ = auth;
    bindAction(*quit, kTouchUpInside, form, &PaymentFormViewController::exitFromPaymentView, "exitFromPaymentView:");
    bindAction(*pay, kTouchUpInside, form, &PaymentFormViewController::executePaymentAction, "executePaymentAction:");
    bindAction(*testButton, kTouchUpInside, form, &PaymentFormViewController::selectTestCardFormAction,
               "selectTestCardFormAction:");
    return {root};
}

void registerPaymentFormNibs() {
    registerNibIfMissing("PaymentForm", typedNibBuilder<PaymentFormViewController>(&PaymentFormNib::build));
}

}  // namespace vemo
