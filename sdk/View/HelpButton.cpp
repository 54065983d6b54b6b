/*
 * Builds a round, outlined "?" button together with a larger untitled button that catches taps
 * landing just beside it, then pins the pair to a form field.
 */
#include "sdk/View/HelpButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

using namespace plat::ui;

HelpButton HelpButton::make() {
    auto button = Button::make(ButtonType::custom, {160, 100, kSize, kSize});
    button->setTitle("?", kStateNormal);
    button->setTitleColor(ThemeResource::getColorForTextPlaceHolder(), kStateNormal);
    setFontSize(*button, 10);
    button->titleLabel().setAdjustsFontSizeToFitWidth(true);
    // Half the side length turns the square into a circle: 15 / 2 = 7.5 points.
    button->layer().cornerRadius = kSize / 2;
    button->layer().borderColor = ThemeResource::getColorForTextPlaceHolder();
    button->layer().borderWidth = 1;
    button->setClipsToBounds(true);
    return {button, Button::make(ButtonType::custom)};
}

void HelpButton::place(View& parent, View& field) const {
    parent.addSubview(button);
    Layout::make(*button, [&](Maker& m) {
        m.centerY().equalTo(field, Attribute::centerY);
        m.left().equalTo(field, Attribute::right).offset(5);
        m.width().equalTo(kSize);
        m.height().equalTo(kSize);
    });
    // Added after the button, so it lies on top and takes the taps where they overlap. At 15 + 50
    // = 65 points square it reaches 25 points past the button on each side.
    parent.addSubview(touchArea);
    Layout::make(*touchArea, [&](Maker& m) {
        m.centerX().equalTo(*button, Attribute::centerX);
        m.centerY().equalTo(*button, Attribute::centerY);
        m.width().equalTo(kSize + kTouchMargin);
        m.height().equalTo(kSize + kTouchMargin);
    });
}

}  // namespace vemo
