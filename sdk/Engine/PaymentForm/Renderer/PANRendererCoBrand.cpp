// Card-number field: the choice between co-brands and the brand help, and the room the active
// brand's logo and its arrow take at the field's end.
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasure.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBrandChoice.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/DropDown/src/DropDownImageCell.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/ThemedFont.h"

#include <algorithm>
#include <cmath>

namespace vemo {

using namespace plat::ui;

namespace {

// The active logo's right edge lies this far in from the field's end: clear of the arrow, or alone.
constexpr double kLogoMarginWithArrow = 30;
constexpr double kLogoMarginAlone = 10;
// Between the number's last digit and the logo.
constexpr double kGapBeforeLogo = 4;
// The number's size without a font of its own, and the least it shrinks to beside the logo.
constexpr double kNumberPointSize = 17;
constexpr double kSmallestNumberSize = 12;

}  // namespace

bool PANRenderer::isBrandSelectionAllowed(bool keepOrder) {
    return PANBrandChoice::isBrandSelectionAllowed(allowedBrandList_, brandPriorityList_, keepOrder);
}

void PANRenderer::configureBrandSelection(bool isEnabled) {
    help_.button->setHidden(!isEnabled);
    help_.button->setEnabled(isEnabled);
    help_.touchArea->setEnabled(isEnabled);
    btnBrandSelection_->setHidden(!isEnabled);
    btnBrandSelection_->setEnabled(isEnabled);
    if (tapGestureRecognizer_) tapGestureRecognizer_->setEnabled(isEnabled);
    if (activeCardMarginConstraint_) {
        activeCardMarginConstraint_->deactivate();
        activeCardMarginConstraint_ = Layout::make(*activeCardLogo_, [&](Maker& m) {
                                          m.right()
                                              .equalTo(*txtElement(), Attribute::right)
                                              .offset(isEnabled ? -kLogoMarginWithArrow : -kLogoMarginAlone);
                                      }).front();
    }
    fitNumberBesideLogo();
    if (isEnabled) {
        configureBrandDropDow();
        std::vector<std::string> rows;
        rows.reserve(allowedBrandList_.size());
        for (const auto& brand : allowedBrandList_) rows.push_back(brand.brandName);
        setBrandRows(rows);
    }
}

void PANRenderer::setBrandRows(const std::vector<std::string>& rows) {
    if (dropDownBrand_) dropDownBrand_->setDataSource(rows);
}

void PANRenderer::configureBrandDropDow() {
    if (dropDownBrand_) return;
    dropDownBrand_ = DropDownZQ::make();
    appearance<DropDownZQ>().set("backgroundColor", &DropDownZQ::setBackgroundColor, Color::white());
    dropDownBrand_->setDirection(DropDownZQ::Direction::bottom);
    dropDownBrand_->setShadowOpacity(0.1f);
    dropDownBrand_->setAnchorView(AnchorView(plat::Ref<View>(activeCardLogo_)));
    dropDownBrand_->setCellHeight(45);
    dropDownBrand_->setWidth(activeCardLogo_->frame().width() + 20);
    dropDownBrand_->setCellNib(libraryNib("DropDownImageCell"));
    // The list lives as long as the renderer; its callbacks hold the renderer weakly, so a call
    // after the renderer is gone does nothing.
    plat::Weak<plat::Object> weak = weak_from_this();
    dropDownBrand_->setCustomCellConfiguration([weak](int index, const std::string&, DropDownCell& cell) {
        auto self = std::static_pointer_cast<PANRenderer>(weak.lock());
        auto* imageCell = dynamic_cast<DropDownImageCell*>(&cell);
        if (!self || !imageCell || !self->dropDownBrand_) return;
        const auto& rows = self->dropDownBrand_->dataSource();
        auto logo = imageCell->logoImageView();
        if (!logo || index < 0 || index >= static_cast<int>(rows.size())) return;
        logo->setContentMode(ContentMode::scaleAspectFit);
        logo->setImage(Brand::getImageForCard(rows[static_cast<size_t>(index)]));
    });
    dropDownBrand_->setSelectionAction([weak](int index, const std::string&) {
        if (auto self = std::static_pointer_cast<PANRenderer>(weak.lock()); self && index >= 0)
            self->selectBrand(static_cast<size_t>(index));
    });
    dropDownBrand_->setWillShowAction([weak] {
        if (auto self = weak.lock())
            plat::NotificationCenter::defaultCenter().post(NotificationName::DidHideKeyboardRequired, self);
    });
}

void PANRenderer::showBrandSelectionView() {
    VEMO_MAIN_THREAD();
    configureBrandSelection(true);
    if (!dropDownBrand_) return;
    // Opening the list puts the keyboard away, but until it is down it may take the room under the
    // logo (a small phone): the list then opens as soon as the keyboard has gone.
    brandListAwaitsKeyboard_ = !dropDownBrand_->show().canBeDisplayed && Keyboard::isVisible();
    if (!brandListAwaitsKeyboard_ || keyboardObserved_) return;
    keyboardObserved_ = true;
    plat::Weak<plat::Object> weak = weak_from_this();
    plat::NotificationCenter::defaultCenter().addObserver(
        this, weak, kKeyboardDidHideNotification, nullptr, [weak](const plat::Notification&) {
            auto self = std::static_pointer_cast<PANRenderer>(weak.lock());
            if (!self || !self->brandListAwaitsKeyboard_) return;
            self->brandListAwaitsKeyboard_ = false;
            if (self->dropDownBrand_) self->dropDownBrand_->show();
        });
}

void PANRenderer::showHelperView() {
    VEMO_MAIN_THREAD();
    // The field that edits ends its editing here; with the automatic focus on, that end would give
    // the focus to the next field and bring the keyboard back over the help. As the security-code
    // help does, the automatic focus goes off first (typing in a field turns it on again).
    auto& center = plat::NotificationCenter::defaultCenter();
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, shared_from_this(), autoFocusInfo(false));
    center.post(NotificationName::DidHideKeyboardRequired, shared_from_this());
    auto label = Label::make({20, 120, 10, 40});
    label->setTextColor(ThemeResource::getColorForText());
    label->setText(kLangBrandSelectionHelperText());
    label->setNumberOfLines(0);
    applyPreferredFont(*label);
    auto dialog = HelperView::make(label);
    dialog->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::brandChoixHelperViewId);
    dialog->show(true);
}

void PANRenderer::selectBrand(size_t index) {
    VEMO_MAIN_THREAD();
    if (index >= allowedBrandList_.size()) return;
    activeCard_ = allowedBrandList_[index];
    activeCardLogo_->setImage(Brand::getImageForCard(activeCard_.brandName));
    notifyBrandIdentification(activeCard_);
}

void PANRenderer::fitNumberBesideLogo() {
    TextField& field = *txtElement();
    if (!numberFont_) numberFont_ = field.font().value_or(Font::system(kNumberPointSize));
    const bool beside = !activeCardLogo_->isHidden();
    const double margin = btnBrandSelection_->isHidden() ? kLogoMarginAlone : kLogoMarginWithArrow;
    field.setTrailingTextInset(beside ? margin + activeCardLogoSize_ + kGapBeforeLogo : 0);
    Font font = *numberFont_;
    const double room = field.frame().size.width - field.trailingTextInset();
    // The number is measured only beside a logo (a deletion back to the logo rows measures nothing).
    if (beside && room > 0) {
        const double wide = boundingRect(field.textOrEmpty(), {}, font).size.width;
        if (wide > room)
            font = font.withSize(std::max(kSmallestNumberSize, std::floor(font.pointSize * room / wide * 2) / 2));
    }
    field.setFont(font);
    field.setNeedsLayout();  // the error follows the logo (ErrorTextField::setErrorClearOf)
}

}  // namespace vemo
