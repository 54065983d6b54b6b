// The payment form's focus: which field takes it when the form moves it on, and the field given it
// back when the test-card list closes unused.
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "sdk/Engine/PaymentForm/FormFocusOrder.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/KeyboardAvoidance.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"

namespace vemo {

using plat::Ref;
namespace ui = plat::ui;

std::vector<Ref<AbstractRendererProtocol>> PaymentFormViewController::focusRenderers(bool withCardNumber) const {
    std::vector<Ref<AbstractRendererProtocol>> list;
    auto container = cardContainerView_.lock();
    if (!container) return list;
    // Only fields shown in the card container take the focus: the card number once its view is in
    // the form (placed when the view loads), a renderer's field once placed there.
    const auto inContainer = [&](const Ref<AbstractRendererProtocol>& renderer) {
        const auto field = renderer->focusField();
        return field && field->isDescendant(*container);
    };
    if (withCardNumber && panRender_ && inContainer(panRender_)) list.push_back(panRender_);
    for (size_t i = 0; i < renderList_.size() && i < placed_.size(); ++i)
        if (placed_[i] && inContainer(renderList_[i])) list.push_back(renderList_[i]);
    return list;
}

void PaymentFormViewController::setFocusInRender(int tag) {
    VEMO_MAIN_THREAD();
    if (!autoFocusEnabled_ || isInAutoFillForTestMode_) return;
    const auto renderers = focusRenderers(true);
    std::vector<FormFocusOrder::Stop> stops;
    for (const auto& renderer : renderers) stops.push_back({renderer->focusField()->tag()});
    if (auto found = FormFocusOrder::withTag(stops, tag)) renderers[*found]->takeFocus();
}

void PaymentFormViewController::setFocusForFirstEnable() {
    VEMO_MAIN_THREAD();
    const auto renderers = focusRenderers(true);
    std::vector<FormFocusOrder::Stop> stops;
    for (const auto& renderer : renderers) {
        const auto field = renderer->focusField();
        stops.push_back({field->tag(), field->isUserInteractionEnabled()});
    }
    if (auto found = FormFocusOrder::firstEnabled(stops, RenderListPlan::txtPANTag)) renderers[*found]->takeFocus();
}

void PaymentFormViewController::setFocusForFirstEmpty(bool withCardNumber) {
    VEMO_MAIN_THREAD();
    const auto renderers = focusRenderers(withCardNumber);
    std::vector<FormFocusOrder::Stop> stops;
    for (const auto& renderer : renderers) stops.push_back({renderer->focusField()->tag(), true, renderer->isValid()});
    // Only the focus: a list field stays closed.
    if (auto found = FormFocusOrder::firstInvalid(stops)) renderers[*found]->focusField()->becomeFirstResponder();
}

void PaymentFormViewController::setFocusCapability(const plat::Notification& notification) {
    if (auto enabled = readIsAutoFocusEnabled(notification)) autoFocusEnabled_ = *enabled;
    keyboard_->setActiveField(std::dynamic_pointer_cast<ui::ErrorTextField>(readActiveField(notification)));
}

void PaymentFormViewController::rememberFocusBeforeTestCards() {
    ui::TextField* editing = ui::Responder::current();
    const bool ours = editing && isViewLoaded() && editing->isDescendant(*view());
    fieldBeforeTestCards_ = ours ? std::static_pointer_cast<ui::TextField>(editing->ref()) : nullptr;
}

void PaymentFormViewController::restoreFocusAfterTestCards() {
    const Ref<ui::TextField> field = fieldBeforeTestCards_.lock();
    fieldBeforeTestCards_.reset();
    // Only a field still in the form, and while nothing else took the focus meanwhile.
    if (field && !ui::Responder::current() && isViewLoaded() && field->isDescendant(*view()))
        field->becomeFirstResponder();
}

void PaymentFormViewController::focusCardNumberWhenInvalid() {
    if (panRender_ && !panRender_->isValid()) panRender_->takeFocus();
}

}  // namespace vemo
