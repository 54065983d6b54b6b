/*
 * Copies one header model into whichever views the caller supplies, taking colours and font from
 * the theme. Text, visibility and identifiers are set label by label; colour and font follow in
 * one shared pass over the three labels.
 */
#include "sdk/Engine/PaymentForm/FormHeaderLabels.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

namespace ui = plat::ui;

void FormHeaderLabels::write(const PaymentFormHeader& header, const Views& views) {
    const ui::Color secondary = ThemeResource::getSdkSecondaryColor();
    if (views.header) views.header->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
    if (views.close) {
        views.close->setTitleColor(secondary);
        views.close->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::btnQuitPaymentId);
    }
    if (const auto& label = views.order) {
        // An order reference wins over the mode: a registration that carries one shows the
        // reference, not the registration title.
        if (auto order = header.orderReference())
            label->setText(kLangOrder() + " " + *order);
        else
            label->setText(header.isRegisterMode() ? kLangRegisterHeader() : kLangPayment());
        label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::orderIdField);
    }
    if (const auto& label = views.amount) {
        // Without a formatted amount the label keeps the text it already had, whereas a missing
        // shop name below clears its label.
        if (auto text = header.formattedAmount()) label->setText(*text);
        label->setHidden(header.isRegisterMode());
        label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::amountField);
    }
    if (const auto& label = views.shopName) {
        label->setText(header.shopName.value_or(""));
        label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::shopNameField);
    }
    const auto fontName = ThemeResource::getPreferredFontName();
    for (const auto& label : {views.amount, views.order, views.shopName}) {
        if (!label) continue;
        label->setTextColor(secondary);
        // The size is read from the label's current font before that font is replaced, so the
        // theme changes the typeface but not the size. Without a theme font name the label's font
        // is left alone.
        if (fontName) label->setFont(ui::Font::named(*fontName, label->effectiveFont().pointSize));
    }
}

}  // namespace vemo
