#include "sdk/Engine/PaymentSelector/PaymentSelectorNib.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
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

// `item`'s `attribute` held equal to `source`'s `sourceAttribute` plus `offset`, added to `holder`.
void pin(View& holder, const Ref<View>& item, Attribute attribute, const Ref<View>& source, Attribute sourceAttribute,
         double offset) {
    auto placed = LayoutConstraint::make(item, attribute, Relation::equal, source, sourceAttribute, 1, offset);
    placed->isActive = true;
    holder.addConstraint(placed);
}

// A section spanning `container`'s width, `y` points down in it (its top constraint is the
// caller's) and `height` tall, added to it. Its rows lie in a strip that scrolls sideways, as wide
// as the section and as tall as the rows: a row of tiles wider than the window (three categories
// on a phone) keeps its tiles' count and size, and the person scrolls to the last ones. Section,
// title and strip are placed by constraints alone, so they follow the window's width when it is
// resized (a frame of their own would be a second wish for their width, as strong as the
// window's).
Section section(const Ref<View>& container, double y, double height) {
    const double width = container->frame().size.width;
    Section made{View::make({0, y, width, height}), makeNibLabel({10, 10, width - 20, 21}, 15),
                 makeRowContainer({PaymentSelectorViewController::kRowsInset, 0,
                                   width - 2 * PaymentSelectorViewController::kRowsInset, 0})};
    auto strip = ScrollView::make({0, 40, width, 0});
    for (const Ref<View>& view : {made.view, Ref<View>(made.title), Ref<View>(strip)})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    strip->addSubview(made.rows);
    made.view->addSubview(made.title);
    made.view->addSubview(strip);
    pin(*made.view, strip, Attribute::top, made.view, Attribute::top, 40);
    pin(*made.view, strip, Attribute::left, made.view, Attribute::left, 0);
    pin(*made.view, strip, Attribute::right, made.view, Attribute::right, 0);
    pin(*made.view, strip, Attribute::height, made.rows, Attribute::height, 0);
    pin(*made.view, made.title, Attribute::left, made.view, Attribute::left, 10);
    pin(*made.view, made.title, Attribute::right, made.view, Attribute::right, -10);
    constant(*made.title, made.title, Attribute::height, 21);
    container->addSubview(made.view);
    pin(*container, made.view, Attribute::left, container, Attribute::left, 0);
    pin(*container, made.view, Attribute::right, container, Attribute::right, 0);
    return made;
}

}  // namespace

std::vector<Ref<plat::Object>> PaymentSelectorNib::build(NibContext&, PaymentSelectorViewController& selector) {
    const double width = Screen::main().bounds().size.width;
    auto root = View::make(Screen::main().bounds());
    auto container = View::make({0, 0, width, Screen::main().bounds().size.height});
    root->addSubview(container);
    // The screen fills the window at any size, and the ✕ keeps to its right edge.
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    addUniversalConstraints(*root, {container});

    auto cancel = Button::make(ButtonType::system, {width - 54, 20, 44, 44});
    cancel->setTitle(std::string("\u2715"));
    container->addSubview(cancel);
    Layout::make(*cancel, [&](Maker& m) {
        m.top().equalTo(*container).offset(20);
        m.right().equalTo(*container).offset(-10);
        m.width().equalTo(44);
        m.height().equalTo(44);
    });

    // The saved-card area 70 points down; the category area follows it, as it grows by a row of
    // tiles per row (never the other way round: the saved cards pushed up off the screen).
    const Section tokens = section(container, 70, 50);
    const Section categories = section(container, 130, 90);
    pin(*container, tokens.view, Attribute::top, container, Attribute::top, 70);
    pin(*container, categories.view, Attribute::top, tokens.view, Attribute::bottom, 10);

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
    return {root};
}

void registerPaymentSelectorNibs() {
    registerNibIfMissing(PaymentSelectorViewController::kPaymentMethodsViewXibName,
                         typedNibBuilder<PaymentSelectorViewController>(&PaymentSelectorNib::build));
}

}  // namespace vemo
