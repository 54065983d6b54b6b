/*
 * Builds a small message box once and then only changes its text, spinner and visibility. The box
 * starts hidden, and showing or hiding it never rebuilds or detaches it. Its hidden flag is the
 * sole record of whether the notice is up, and calls made before attaching have no effect.
 */
#include "sdk/Engine/PaymentForm/AuthenticationNotice.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace vemo {

namespace ui = plat::ui;

namespace {
constexpr double kSpinnerSide = 37;
constexpr double kInset = 16;
constexpr double kTextHeight = 48;
const ui::Color kWhite{1, 1, 1, 1};
}  // namespace

void AuthenticationNotice::attach(ui::View& overlay, ui::View& page) {
    // The box doubles as the "already attached" mark.
    if (box_) return;
    box_ = ui::View::make({0, 0, kWidth, kHeight});
    box_->setAccessibilityIdentifier(kAccessibilityIdentifier);
    box_->setBackgroundColor(ui::Color{0.1, 0.1, 0.1, 0.85});
    box_->layer().cornerRadius = 8;
    box_->setHidden(true);
    spinner_ = ui::ActivityIndicator::make({0, 0, kSpinnerSide, kSpinnerSide});
    spinner_->setColor(kWhite);
    spinner_->stopAnimating();
    text_ = ui::Label::make({0, 0, kWidth - 2 * kInset, kTextHeight});
    text_->setTextColor(kWhite);
    text_->setTextAlignment(ui::TextAlignment::center);
    text_->setNumberOfLines(0);
    box_->addSubview(spinner_);
    box_->addSubview(text_);
    overlay.addSubview(box_);
    overlay.bringSubviewToFront(*box_);
    ui::Layout::make(*box_, [&](ui::Maker& make) {
        make.centerX().equalTo(page);
        make.centerY().equalTo(page);
        make.width().equalTo(kWidth);
        make.height().equalTo(kHeight);
    });
    ui::Layout::make(*spinner_, [&](ui::Maker& make) {
        make.centerX().equalTo(*box_);
        make.top().equalTo(*box_).offset(kInset);
        make.width().equalTo(kSpinnerSide);
        make.height().equalTo(kSpinnerSide);
    });
    ui::Layout::make(*text_, [&](ui::Maker& make) {
        make.left().equalTo(*box_).offset(kInset);
        make.right().equalTo(*box_).offset(-kInset);
        // With a height of 128, the text spans 72 to 120 from the top, leaving 19 below the
        // spinner, which ends at 53.
        make.bottom().equalTo(*box_).offset(-kInset / 2);
        make.height().equalTo(kTextHeight);
    });
}

void AuthenticationNotice::show(const std::string& text, bool busy) {
    // The spinner and text are created together with the box, so this one check covers all three.
    if (!box_) return;
    text_->setText(text);
    // A failure may replace a progress notice, so the spinner has to be stopped explicitly.
    if (busy)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    // Revealed last, once the text and spinner match the new state.
    box_->setHidden(false);
}

void AuthenticationNotice::showProgress(const std::string& text) { show(text, true); }

void AuthenticationNotice::showFailure(const std::string& text) { show(text, false); }

void AuthenticationNotice::hide() {
    if (!box_) return;
    spinner_->stopAnimating();
    box_->setHidden(true);
}

bool AuthenticationNotice::isShown() const { return box_ && !box_->isHidden(); }

}  // namespace vemo
