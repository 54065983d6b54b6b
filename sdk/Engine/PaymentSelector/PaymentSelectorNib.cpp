#include "sdk/Engine/PaymentSelector/PaymentSelectorNib.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo {

using plat::Ref;
using namespace plat::ui;

namespace {

// A constant constraint of `item` owned by `holder`.
Ref<LayoutConstraint> constant(View& holder, const Ref<View>& item, Attribute attribute, double value) {
    auto constraint = LayoutConstraint::make(item, attribute, Relation::equal, {}, Attribute::notAnAttribute, 1, value);
    constraint->isActive = true;
    holder.addConstraint(constraint);
    return constraint;
}

// A vertical stack that receives rows of tiles one under another, without spacing.
Ref<StackView> makeRowContainer(Rect frame) {
    auto stack = StackView::make(frame);
    stack->setAxis(LayoutAxis::vertical);
    stack->setAlignment(StackAlignment::center);
    stack->setSpacing(0);
    return stack;
}

}  // namespace

std::vector<Ref<plat::Object>> PaymentSelectorNib::build(NibContext&, PaymentSelectorViewController& selector) {
    const double width = Screen::main().bounds().size.width;
    auto root = View::make(Screen::main().bounds());
    auto container = View::make({0, 0, width, Screen::main().bounds().size.height});
    root->addSubview(container);

    auto cancel = Button::make(ButtonType::system, {width - 54, 20, 44, 44});
    cancel->setTitle(std::string("\u2715"));
    container->addSubview(cancel);

    auto tokenView = View::make({0, 70, width, 50});
    auto lbPaymentModes = makeNibLabel({10, 10, width - 20, 21}, 15);
    auto tokenRows = makeRowContainer({10, 40, width - 20, 0});
    tokenView->addSubview(lbPaymentModes);
    tokenView->addSubview(tokenRows);
    container->addSubview(tokenView);

    auto categoryView = View::make({0, 130, width, 90});
    auto lbOthers = makeNibLabel({10, 10, width - 20, 21}, 15);
    auto categoryRows = makeRowContainer({10, 40, width - 20, 0});
    categoryView->addSubview(lbOthers);
    categoryView->addSubview(categoryRows);
    container->addSubview(categoryView);

    selector.setNibView(root);
    selector.containerView = container;
    selector.btnCancelPaymentSelector = cancel;
    bindAction(*cancel, kTouchUpInside, selector, &PaymentSelectorViewController::exitFromCategoryView,
               "exitFromCategoryView:");
    selector.tokenView = tokenView;
    selector.lbPaymentModes = lbPaymentModes;
    selector.tokenContainerView = tokenRows;
    selector.categoryView = categoryView;
    selector.lbOthersPaymentModes = lbOthers;
    selector.categoryContainerView = categoryRows;
    selector.nslcTokenLabelPosition = constant(*tokenView, lbPaymentModes, Attribute::top, 10);
    selector.nslcTokenViewHeigth = constant(*tokenView, tokenView, Attribute::height, 50);
    selector.nslcTokenContainerWidth = constant(*tokenRows, tokenRows, Attribute::width, 100);
    selector.nslcTokenContainerHeigth = constant(*tokenRows, tokenRows, Attribute::height, 0);
    selector.nslcLabelPosition = constant(*categoryView, lbOthers, Attribute::top, 10);
    selector.nslcCategoryViewHeigth = constant(*categoryView, categoryView, Attribute::height, 90);
    selector.nslcCategoryContainerWidth = constant(*categoryRows, categoryRows, Attribute::width, 155);
    selector.nslcCategoryContainerHeigth = constant(*categoryRows, categoryRows, Attribute::height, 0);
    // The category area follows the saved-card area, which grows by a row of tiles per row.
    auto below =
        LayoutConstraint::make(categoryView, Attribute::top, Relation::equal, tokenView, Attribute::bottom, 1, 10);
    below->isActive = true;
    container->addConstraint(below);
    return {root};
}

void registerPaymentSelectorNibs() {
    registerNibIfMissing(PaymentSelectorViewController::kPaymentMethodsViewXibName,
                         typedNibBuilder<PaymentSelectorViewController>(&PaymentSelectorNib::build));
}

}  // namespace vemo
