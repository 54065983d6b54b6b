#include "sdk/Engine/PaymentSelector/PaymentSelectorNib.h"

#include <tuple>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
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

// An area of the screen (saved cards, card categories): a title over the rows of tiles.
struct Section {
    Ref<View> view;
    Ref<Label> title;
    Ref<StackView> rows;
};

// A section as wide as `container`, `y` points down in it and `height` tall, added to it. Its rows
// lie in a strip that scrolls sideways, as wide as the section and as tall as the rows: a row of
// tiles wider than the screen (three categories on a phone) keeps its tiles' count and size, and
// the person scrolls to the last ones.
Section section(View& container, double y, double height) {
    const double width = container.frame().size.width;
    Section made{View::make({0, y, width, height}), makeNibLabel({10, 10, width - 20, 21}, 15),
                 makeRowContainer({10, 0, width - 20, 0})};
    auto strip = ScrollView::make({0, 40, width, 0});
    strip->setTranslatesAutoresizingMaskIntoConstraints(false);
    strip->addSubview(made.rows);
    made.view->addSubview(made.title);
    made.view->addSubview(strip);
    for (auto [attribute, source, sourceAttribute, offset] :
         {std::tuple{Attribute::top, Ref<View>(made.view), Attribute::top, 40.0},
          std::tuple{Attribute::left, Ref<View>(made.view), Attribute::left, 0.0},
          std::tuple{Attribute::right, Ref<View>(made.view), Attribute::right, 0.0},
          std::tuple{Attribute::height, Ref<View>(made.rows), Attribute::height, 0.0}}) {
        auto placed = LayoutConstraint::make(strip, attribute, Relation::equal, source, sourceAttribute, 1, offset);
        placed->isActive = true;
        made.view->addConstraint(placed);
    }
    container.addSubview(made.view);
    return made;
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

    const Section tokens = section(*container, 70, 50);
    const Section categories = section(*container, 130, 90);

    selector.setNibView(root);
    selector.containerView_ = container;
    selector.btnCancelPaymentSelector_ = cancel;
    bindAction(*cancel, kTouchUpInside, selector, &PaymentSelectorViewController::exitFromCategoryView,
               "exitFromCategoryView:");
    selector.tokenView_ = tokens.view;
    selector.lbPaymentModes_ = tokens.title;
    selector.tokenContainerView_ = tokens.rows;
    selector.categoryView_ = categories.view;
    selector.lbOthersPaymentModes_ = categories.title;
    selector.categoryContainerView_ = categories.rows;
    selector.nslcTokenLabelPosition_ = constant(*tokens.view, tokens.title, Attribute::top, 10);
    selector.nslcTokenViewHeigth_ = constant(*tokens.view, tokens.view, Attribute::height, 50);
    selector.nslcTokenContainerWidth_ = constant(*tokens.rows, tokens.rows, Attribute::width, 100);
    selector.nslcTokenContainerHeigth_ = constant(*tokens.rows, tokens.rows, Attribute::height, 0);
    selector.nslcLabelPosition_ = constant(*categories.view, categories.title, Attribute::top, 10);
    selector.nslcCategoryViewHeigth_ = constant(*categories.view, categories.view, Attribute::height, 90);
    selector.nslcCategoryContainerWidth_ = constant(*categories.rows, categories.rows, Attribute::width, 155);
    selector.nslcCategoryContainerHeigth_ = constant(*categories.rows, categories.rows, Attribute::height, 0);
    // The category area follows the saved-card area, which grows by a row of tiles per row. It is
    // placed by these constraints alone: a frame of its own would be a second wish for its top, as
    // strong as the saved-card area's, and the layout could keep that one and push the saved cards
    // and their title up off the screen instead.
    categories.view->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (auto [attribute, source, sourceAttribute, offset] :
         {std::tuple{Attribute::top, tokens.view, Attribute::bottom, 10.0},
          std::tuple{Attribute::left, container, Attribute::left, 0.0},
          std::tuple{Attribute::right, container, Attribute::right, 0.0}}) {
        auto placed =
            LayoutConstraint::make(categories.view, attribute, Relation::equal, source, sourceAttribute, 1, offset);
        placed->isActive = true;
        container->addConstraint(placed);
    }
    return {root};
}

void registerPaymentSelectorNibs() {
    registerNibIfMissing(PaymentSelectorViewController::kPaymentMethodsViewXibName,
                         typedNibBuilder<PaymentSelectorViewController>(&PaymentSelectorNib::build));
}

}  // namespace vemo
