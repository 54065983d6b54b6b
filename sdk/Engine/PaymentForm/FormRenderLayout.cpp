/*
 * Builds the form's column as a chain of views, each pinned to the one before, with the
 * container's bottom pinned to the last. `append` extends the chain, and `placeRenderers` cuts it
 * back to the card number's view before building the rest from a FormLayoutPlan. `attach` has to
 * come first, then the `append` of the card number's view, since the first view appended supplies
 * the tag by which clearing recognises what to keep. `lastPlaced_` is the shared state that says
 * where the next view hangs.
 */
#include "sdk/Engine/PaymentForm/FormRenderLayout.h"

#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "sdk/Util/ViewUtil.h"

#include <algorithm>

namespace vemo {

using plat::Ref;
namespace ui = plat::ui;

void FormRenderLayout::attach(plat::Weak<ui::View> cardContainer, plat::Weak<ui::View> saveCardBox) {
    container_ = std::move(cardContainer);
    box_ = std::move(saveCardBox);
}

void FormRenderLayout::append(const Ref<ui::View>& view) {
    auto container = container_.lock();
    if (!container || !view) return;
    container->addSubview(view);
    Ref<ui::View> previous = lastPlaced_;
    // An empty `lastPlaced_` marks the start of a column. After `release` the next view appended
    // therefore sets the tag anew.
    if (!previous) cardNumberTag_ = view->tag();
    ui::Layout::make(*view, [&](ui::Maker& make) {
        if (previous)
            make.top().equalTo(*previous, ui::Attribute::bottom);
        else
            make.top().equalTo(*container).offset(20);
        make.left().equalTo(*container).offset(20);
        make.right().equalTo(*container).offset(-20);
    });
    // The container's bottom is still pinned to the previous view; that pin has to go before the
    // new one is made, or the two would conflict.
    ui::Layout::removeAll(*container);
    ui::Layout::make(*container,
                     [&](ui::Maker& make) { make.bottom().equalTo(*view, ui::Attribute::bottom).offset(10); });
    lastPlaced_ = view;
}

void FormRenderLayout::clearBelowCardNumber() {
    auto container = container_.lock();
    auto box = box_.lock();
    if (!container || !box) return;
    // A copy of the list, because `removeFromSuperview` changes the container's children during
    // the loop.
    const std::vector<Ref<ui::View>> placed = container->subviews();
    for (const auto& subview : placed) {
        if (cardNumberTag_ && subview->tag() == *cardNumberTag_) {
            // Moves the end of the chain back to the view that stays, so the next `append` does
            // not pin to a view that has been removed.
            lastPlaced_ = subview;
            ui::Layout::removeAll(*container);
            ui::Layout::make(*container, [&](ui::Maker& make) {
                make.bottom().equalTo(*subview, ui::Attribute::bottom).offset(10);
            });
        } else {
            ui::Layout::removeAll(*subview);
            subview->removeFromSuperview();
        }
    }
    container->layoutSubviews();
    box->setHidden(true);
    // Each view goes with the constraints made for it, the box's bottom pin to it included.
    const std::vector<Ref<ui::View>> boxed = box->subviews();
    for (const auto& subview : boxed) {
        // Finds the pin made in `appendToBox` by its second item, which leaves the box's other
        // constraints in place.
        for (const auto& pin : ui::Layout::constraintsFor(*box))
            if (pin->secondItem.lock() == subview) box->removeConstraint(*pin);
        ui::Layout::removeAll(*subview);
        subview->removeFromSuperview();
    }
    box->layoutSubviews();
}

FormLayoutPlan FormRenderLayout::placeRenderers(const std::vector<Ref<AbstractRendererProtocol>>& renderers) {
    clearBelowCardNumber();
    std::vector<FormLayoutPlan::Placement> placements;
    placements.reserve(renderers.size());
    for (const auto& renderer : renderers) placements.push_back(renderer->placement());
    FormLayoutPlan plan = FormLayoutPlan::make(placements);
    auto container = container_.lock();
    // With the container gone nothing is laid out, yet the caller still gets the plan.
    if (!container) return plan;
    // An empty half gets a blank view, so the row still has two equal parts and a lone field keeps
    // to its half instead of filling the width.
    auto half = [&](std::optional<size_t> index) { return index ? renderers[*index]->getView() : ui::View::make(); };
    Ref<ui::View> left = half(plan.rowLeft);
    Ref<ui::View> right = half(plan.rowRight);
    append(makeRow(left, right));
    // In list order, as the renderers' views have always been made.
    for (size_t i = 0; i < renderers.size(); ++i) {
        // Indices in neither list are the row's halves, already placed above, and surplus expiry
        // or security code renderers, whose views are not requested here.
        if (std::find(plan.column.begin(), plan.column.end(), i) != plan.column.end())
            append(renderers[i]->getView());
        else if (std::find(plan.saveCardBox.begin(), plan.saveCardBox.end(), i) != plan.saveCardBox.end())
            appendToBox(renderers[i]->getView());
    }
    container->layoutSubviews();
    return plan;
}

void FormRenderLayout::appendToBox(const Ref<ui::View>& view) {
    auto box = box_.lock();
    if (!box || !view) return;
    box->addSubview(view);
    ui::Layout::make(*view, [&](ui::Maker& make) {
        make.top().equalTo(*box);
        make.left().equalTo(*box).offset(20);
        make.right().equalTo(*box).offset(-20);
    });
    // Pinning the box's bottom to the view lets the box take its height from its content.
    ui::Layout::make(*box, [&](ui::Maker& make) { make.bottom().equalTo(*view, ui::Attribute::bottom); });
    // Undoes the hiding done by `clearBelowCardNumber`, so the box stays hidden when the plan has
    // nothing for it.
    box->setHidden(false);
    ViewUtil::createShadowForView(box.get());
}

Ref<ui::View> FormRenderLayout::makeRow(const Ref<ui::View>& left, const Ref<ui::View>& right) {
    auto row = ui::StackView::make({20, 120, 200, 120});
    row->setAxis(ui::LayoutAxis::horizontal);
    row->setAlignment(ui::StackAlignment::center);
    row->setDistribution(ui::StackDistribution::fillEqually);
    row->setSpacing(20);
    row->addArrangedSubview(left);
    row->addArrangedSubview(right);
    // The row and the right half both take the left view's height, which keeps the two halves
    // level although the stack centres its children.
    ui::Layout::make(*row, [&](ui::Maker& make) { make.height().equalTo(*left, ui::Attribute::height); });
    ui::Layout::make(*right, [&](ui::Maker& make) { make.height().equalTo(*left, ui::Attribute::height); });
    return row;
}

}  // namespace vemo
