// Card-number field: the offer to scan the card.
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "sdk/CardScanInterop.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/ThemedFont.h"

namespace vemo {

using namespace plat::ui;
using plat::Ref;

namespace {

constexpr const char* kRecognizerMissing =
    "The VemoCardsRecognizer framework in not present in your application. The card scan functionality will not "
    "be available.";
constexpr const char* kPortraitMissing =
    "The card scan is only available in portrait mode. Application should support portrait mode for enable scan "
    "card.";

}  // namespace

// Sets isPayCardIncluded_ to true only when both checks pass: the recognizer is available and the
// first window allows portrait. Each failed check leaves it false and prints its own message.
void PANRenderer::verifyForEnableCardScan() {
    isPayCardIncluded_ = CardScanInterop::isRecognizerAvailable();
    if (!isPayCardIncluded_) {
        plat::Console::print({kRecognizerMissing});
        return;
    }
    // The orientations form a bit mask, so portrait only has to be among them; landscape may be
    // allowed as well.
    if ((Application::shared().orientationsForFirstWindow() & kOrientationPortrait) == 0) {
        isPayCardIncluded_ = false;
        plat::Console::print({kPortraitMissing});
    }
}

// Builds the strip under the number field, then moves the layout below it: the logos hang from the
// strip, and in form mode the row's bottom follows it too. closeScanOptionView undoes these steps,
// so a change to the constraints here needs its counterpart there.
void PANRenderer::initScanOptionView() {
    // A strip already on display is kept, so repeated calls add no second view and no second set
    // of constraints.
    if (scanOptionView_) return;
    scanOptionView_ = View::make({0, 0, 0, 50});
    View& strip = *scanOptionView_;
    strip.setBackgroundColor(Color::white());

    auto label = Label::make({0, 0, 100, 50});
    label->setText(kLangScanActionText());
    label->setTextColor(ThemeResource::getSdkPrimaryColor());
    applyPreferredFont(*label);
    strip.addSubview(label);
    Layout::make(*label, [&](Maker& m) {
        m.left().equalTo(strip, Attribute::left).offset(10);
        m.right().equalTo(strip, Attribute::right).offset(40);
        m.top().equalTo(strip, Attribute::top);
        m.bottom().equalTo(strip, Attribute::bottom);
        m.height().equalTo(strip, Attribute::height);
    });

    auto icon = ImageView::make();
    // A template image is drawn in the view's tint colour, so the icon follows the theme's primary
    // colour set below. If the image is not found, the view stays empty but keeps its 20 by 20
    // place.
    if (auto image = Image::named("ImgCapture", *BundleUtil::getBundle()))
        icon->setImage(image->withRenderingMode(RenderingMode::alwaysTemplate));
    icon->setTintColor(ThemeResource::getSdkPrimaryColor());
    strip.addSubview(icon);
    Layout::make(*icon, [&](Maker& m) {
        m.right().equalTo(strip, Attribute::right).offset(-10);
        m.top().equalTo(strip, Attribute::top).offset(10);
        m.width().equalTo(20);
        m.height().equalTo(20);
    });

    auto button = Button::make(ButtonType::custom);
    button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::btnCardScanId);
    // The renderer holds the strip, which holds the button. A strong reference in the button's
    // action would close that circle and keep the renderer alive, so the action locks a weak one
    // on each tap and does nothing once the renderer is gone.
    plat::Weak<plat::Object> weak = weak_from_this();
    button->addTarget(
        weak,
        [weak](plat::Object*) {
            if (auto self = std::static_pointer_cast<PANRenderer>(weak.lock())) self->selectCardScan();
        },
        "selectCardScan", kTouchUpInside);
    strip.addSubview(button);
    Layout::make(*button, [&](Maker& m) {
        m.left().equalTo(strip, Attribute::left);
        m.right().equalTo(strip, Attribute::right);
        m.width().equalTo(strip, Attribute::width);
        m.top().equalTo(strip, Attribute::top);
    });

    // The strip has to be in the view tree before it is constrained against the text field, since
    // constraints need a common ancestor.
    renderView_->addSubview(scanOptionView_);
    Layout::make(strip, [&](Maker& m) {
        m.left().equalTo(*txtElement(), Attribute::left);
        m.right().equalTo(*txtElement(), Attribute::right);
        m.width().equalTo(*txtElement(), Attribute::width);
        m.top().equalTo(*txtElement(), Attribute::bottom);
        m.height().equalTo(40);
    });
    // Comes after the strip's constraints, because the shadow's path is taken from the bounds they
    // produce.
    createShadowForScanView();

    // The old top constraint is switched off before its replacement is made; both active at once
    // would place the logos in two positions.
    if (cardLogoViewTopConstraint_) cardLogoViewTopConstraint_->deactivate();
    cardLogoViewTopConstraint_ = Layout::make(*cardsLogoView_, [&](Maker& m) {
                                     m.top().equalTo(strip, Attribute::bottomMargin).offset(20);
                                 }).front();
    if (getMode() == EditMode::FORM) {
        if (renderBottomConstraint_) renderBottomConstraint_->deactivate();
        renderBottomConstraint_ =
            Layout::make(*renderView_, [&](Maker& m) { m.bottomMargin().equalTo(strip, Attribute::bottom); }).front();
    }
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidSetLayoutNeeded, shared_from_this());
}

// Without a strip this returns at once, so checkNumber can call it on every check. Otherwise it
// drops the strip, sets characterCount_ back to zero and ties the logos to the text field again.
void PANRenderer::closeScanOptionView() {
    if (!scanOptionView_) return;
    scanOptionView_->removeFromSuperview();
    scanOptionView_ = nullptr;
    characterCount_ = 0;
    if (cardLogoViewTopConstraint_) cardLogoViewTopConstraint_->deactivate();
    cardLogoViewTopConstraint_ = Layout::make(*cardsLogoView_, [&](Maker& m) {
                                     m.top().equalTo(*txtElement(), Attribute::bottomMargin).offset(35);
                                 }).front();
    // The row's bottom goes back to relativeView_, so this needs that view as well as form mode;
    // without either, the current bottom constraint stays.
    if (relativeView_ && getMode() == EditMode::FORM) {
        if (renderBottomConstraint_) renderBottomConstraint_->deactivate();
        renderBottomConstraint_ =
            Layout::make(*renderView_, [&](Maker& m) {
                m.bottomMargin().equalTo(*relativeView_, Attribute::bottomMargin).offset(kDistanceBetweenRenderer);
            }).front();
    }
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidSetLayoutNeeded, shared_from_this());
}

void PANRenderer::selectCardScan() {
    VEMO_MAIN_THREAD();
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
}

// Lays the strip out first so that its bounds are current, as the shadow path is a copy of them
// and does not follow a later resize. Clipping is off because the shadow is drawn outside the
// bounds.
void PANRenderer::createShadowForScanView() {
    if (!scanOptionView_) return;
    scanOptionView_->layoutIfNeeded();
    Layer& layer = scanOptionView_->layer();
    layer.cornerRadius = 3;
    layer.shadowColor = Color::black();
    layer.shadowOpacity = 0.4f;
    layer.shadowOffset = Size{0, 0};
    layer.shadowRadius = 3;
    layer.shadowPath = ShadowPath{scanOptionView_->bounds()};
    scanOptionView_->setClipsToBounds(false);
}

}  // namespace vemo
