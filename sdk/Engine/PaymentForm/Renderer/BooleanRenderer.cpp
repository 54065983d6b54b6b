#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Layout.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using namespace plat::ui;

bool BooleanRenderer::isTrue(const std::string& value) { return plat::toLower(value) == kSelectedStateBinderValue; }

plat::Ref<BooleanRenderer> BooleanRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder) {
    VEMO_MAIN_THREAD();
    auto renderer = std::make_shared<BooleanRenderer>(std::move(field), std::move(binder));
    renderer->labelElement->setText(renderer->getLabel());
    const plat::Weak<plat::Object> weakRenderer = renderer;
    renderer->switchElement->addTarget(
        weakRenderer,
        [weakRenderer](plat::Object*) {
            if (auto self = std::dynamic_pointer_cast<BooleanRenderer>(weakRenderer.lock())) {
                self->onBooleanValueChanged();
            }
        },
        "onBooleanValueChanged", kValueChanged);
    const auto& defaultValue = renderer->field->value;
    renderer->switchElement->setOn(defaultValue && isTrue(*defaultValue), false);
    const std::string stored = renderer->binder->value();
    if (!stored.empty()) renderer->switchElement->setOn(isTrue(stored), false);
    renderer->onBooleanValueChanged();
    return renderer;
}

BooleanRenderer::BooleanRenderer(plat::Ref<Field> fieldIn, plat::Ref<Binder> binderIn)
    : field(std::move(fieldIn)), binder(std::move(binderIn)) {
    labelElement = Label::make({20, 120, 200, 30});
    labelElement->setTextAlignment(TextAlignment::left);
    labelElement->setTextColor(ThemeResource::getColorForText());
    setFontSize(*labelElement, 14);
    if (const auto fontName = ThemeResource::getPreferredFontName()) {
        labelElement->setFont(Font::named(*fontName, labelElement->effectiveFont().pointSize));
    }
    switchElement = Switch::make({0, 0, 51, 31});
    switchElement->setTransform(AffineTransform::scale(0.7, 0.7));
    switchElement->setOnTintColor(ThemeResource::getSdkPrimaryColor());
}

void BooleanRenderer::onBooleanValueChanged() {
    VEMO_MAIN_THREAD();
    binder->bind(switchElement->isOn() ? kSelectedStateBinderValue : kUnSelectedStateBinderValue);
}

AbstractRendererProtocol::Placement BooleanRenderer::placement() const {
    return field && field->fieldName == DNAParserConstant::kFieldDoRegister ? Placement::saveCardBox
                                                                            : Placement::column;
}

void BooleanRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    if (field->clearOnError != true) return;
    const bool on = field->value && isTrue(*field->value);
    switchElement->setOn(on, false);
    binder->bind(on ? kSelectedStateBinderValue : kUnSelectedStateBinderValue);
}

plat::Ref<View> BooleanRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = View::make({20, 120, 200, 40});
    // Moving the controls drops their constraints to the previous container.
    Layout::removeAll(*switchElement);
    Layout::removeAll(*labelElement);
    container->addSubview(switchElement);
    Layout::make(*switchElement, [&](Maker& m) {
        m.top().equalTo(*container).offset(15);
        m.right().equalTo(*container).offset(-20);
    });
    container->addSubview(labelElement);
    Layout::make(*labelElement, [&](Maker& m) {
        m.top().equalTo(*container).offset(20);
        m.left().equalTo(*container).offset(20);
        m.right().equalTo(*switchElement, Attribute::right).offset(-20);
    });
    Layout::make(*container, [&](Maker& m) {
        m.bottomMargin().equalTo(*labelElement, Attribute::bottomMargin).offset(kDistanceBetweenRenderer);
        m.height().greaterThanOrEqualTo(*labelElement, Attribute::height);
    });
    return container;
}

}  // namespace vemo
