/*
 * Keeps an on/off switch and the text bound for it in step. `make` builds the controls, attaches
 * the switch's action, chooses the starting state and binds it. After that, flips arrive through
 * `onBooleanValueChanged`, while `cleanOnError` sets the switch and the binder itself. `getView`
 * lays the same two controls out in a fresh container, so the state outlives any one view.
 */
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Layout.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using namespace plat::ui;

bool BooleanRenderer::isTrue(const std::string& value) { return plat::toLower(value) == kSelectedStateBinderValue; }

// Wiring happens here and not in the constructor because a weak reference to the renderer can be
// taken once a shared pointer owns it.
plat::Ref<BooleanRenderer> BooleanRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder) {
    VEMO_MAIN_THREAD();
    auto renderer = std::make_shared<BooleanRenderer>(std::move(field), std::move(binder));
    renderer->labelElement_->setText(renderer->getLabel());
    // The renderer owns the switch, so a strong reference in the switch's action would form a
    // cycle and neither would be freed.
    const plat::Weak<plat::Object> weakRenderer = renderer;
    renderer->switchElement_->addTarget(
        weakRenderer,
        [weakRenderer](plat::Object*) {
            if (auto self = std::dynamic_pointer_cast<BooleanRenderer>(weakRenderer.lock())) {
                self->onBooleanValueChanged();
            }
        },
        "onBooleanValueChanged", kValueChanged);
    // A default of "TRUE" with "false" already bound turns the switch on here, then off again
    // below, and "false" is bound.
    const auto& defaultValue = renderer->field_->value;
    renderer->switchElement_->setOn(defaultValue && isTrue(*defaultValue), false);
    const std::string stored = renderer->binder_->value();
    if (!stored.empty()) renderer->switchElement_->setOn(isTrue(stored), false);
    // Must follow the read of the binder: binding the default's state earlier could replace the
    // stored value before it was looked at.
    renderer->onBooleanValueChanged();
    return renderer;
}

BooleanRenderer::BooleanRenderer(plat::Ref<Field> fieldIn, plat::Ref<Binder> binderIn)
    : field_(std::move(fieldIn)), binder_(std::move(binderIn)) {
    labelElement_ = Label::make({20, 120, 200, 30});
    labelElement_->setTextAlignment(TextAlignment::left);
    labelElement_->setTextColor(ThemeResource::getColorForText());
    // Set before the themed font, which copies its point size from the label's effective font.
    setFontSize(*labelElement_, 14);
    if (const auto fontName = ThemeResource::getPreferredFontName()) {
        labelElement_->setFont(Font::named(*fontName, labelElement_->effectiveFont().pointSize));
    }
    switchElement_ = Switch::make({0, 0, 51, 31});
    switchElement_->setTransform(AffineTransform::scale(0.7, 0.7));
    switchElement_->setOnTintColor(ThemeResource::getSdkPrimaryColor());
}

void BooleanRenderer::onBooleanValueChanged() {
    VEMO_MAIN_THREAD();
    binder_->bind(switchElement_->isOn() ? kSelectedStateBinderValue : kUnSelectedStateBinderValue);
}

AbstractRendererProtocol::Placement BooleanRenderer::placement() const {
    return field_ && field_->fieldName == DNAParserConstant::kFieldDoRegister ? Placement::saveCardBox
                                                                              : Placement::column;
}

void BooleanRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    // An unset flag counts as no, so the user's choice then stays.
    if (field_->clearOnError != true) return;
    const bool on = field_->value && isTrue(*field_->value);
    switchElement_->setOn(on, false);
    binder_->bind(on ? kSelectedStateBinderValue : kUnSelectedStateBinderValue);
}

plat::Ref<View> BooleanRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = View::make({20, 120, 200, 40});
    // Moving the controls drops their constraints to the previous container.
    Layout::removeAll(*switchElement_);
    Layout::removeAll(*labelElement_);
    container->addSubview(switchElement_);
    Layout::make(*switchElement_, [&](Maker& m) {
        m.top().equalTo(*container).offset(15);
        m.right().equalTo(*container).offset(-20);
    });
    container->addSubview(labelElement_);
    Layout::make(*labelElement_, [&](Maker& m) {
        m.top().equalTo(*container).offset(20);
        m.left().equalTo(*container).offset(20);
        m.right().equalTo(*switchElement_, Attribute::right).offset(-20);
    });
    Layout::make(*container, [&](Maker& m) {
        m.bottomMargin().equalTo(*labelElement_, Attribute::bottomMargin).offset(kDistanceBetweenRenderer);
        m.height().greaterThanOrEqualTo(*labelElement_, Attribute::height);
    });
    return container;
}

}  // namespace vemo
