#include "platform/ui/ErrorTextField.h"

#include "platform/ui/DisplayObserver.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/TextMeasure.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace plat::ui {

namespace {

// The error's font size: smaller than the field's text, so that a word of an error fits the line of
// a field that shares its row.
constexpr double kErrorPointSize = 13;
// The name's size while it floats above the field, as the error's: a small caption over the text.
constexpr double kFloatingPointSize = 13;
// A field's text without a font of its own.
constexpr double kFieldPointSize = 17;

}  // namespace

ErrorTextField::ErrorTextField(Rect frame)
    : TextField(frame), placeholderLabel_(Label::make()), errorLabel_(Label::make()), divider_(View::make()) {
    errorLabel_->setHidden(true);
    errorLabel_->setNumberOfLines(0);
    errorLabel_->setLineBreakMode(LineBreakMode::byWordWrapping);
    errorLabel_->setFont(Font::system(kErrorPointSize));
    // Floating, the name wraps between words (see showTextAndEditingState).
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setLineBreakMode(LineBreakMode::byWordWrapping);
    addSubview(placeholderLabel_);
    addSubview(divider_);
    addSubview(errorLabel_);
}

Ref<ErrorTextField> ErrorTextField::make(Rect frame) { return std::make_shared<ErrorTextField>(frame); }

void ErrorTextField::layoutSubviews() {
    PLAT_UI_MAIN();
    TextField::layoutSubviews();
    const Size size = frame().size;
    showTextAndEditingState();
    divider_->setFrame(Rect(0, size.height - dividerThickness_, size.width, dividerThickness_));
    errorLabel_->setText(errorText_);
    errorLabel_->setTextColor(errorColor_);
    errorLabel_->setHidden(!isErrorRevealed_);
    // Wrapped within the field's width; a hidden error takes no room (a row that keeps room for the
    // error shown under its field does not grow for a hidden one).
    const double width = size.width + std::max(0.0, errorReach_);
    // Under the divider, or under the view the error keeps clear of (see setErrorClearOf).
    double top = size.height;
    if (Ref<View> above = errorClearOf_.lock();
        above && !above->isHidden() && superview() && above->superview() == superview()) {
        const Rect at = above->frame();
        const double left = at.minX() - frame().minX();
        if (left + at.width() > 0 && left < width) top = std::max(top, at.maxY() - frame().minY());
    }
    errorLabel_->setFrame(Rect(0, top, width, 0));
    if (isErrorRevealed_) errorLabel_->setFrame(Rect(0, top, width, errorLabel_->intrinsicContentSize().height));
}

void ErrorTextField::showTextAndEditingState() {
    const bool editing = isEditing();
    const Size size = frame().size;
    placeholderLabel_->setText(placeholder());
    placeholderLabel_->setTextColor(editing ? firstEditingColor_ : firstStateColor_);
    divider_->setBackgroundColor(editing ? secondEditingColor_ : secondStateColor_);
    // At rest the name lies in the text area at the field's size while it fits there on one line;
    // otherwise, and whenever the field edits or holds text, it floats above the field at the
    // caption size, wrapped between words within the field's width (and the reach beside it) on
    // as many lines as it takes, its last line on the field's top edge (at least
    // `placeholderOffset` high): the whole name shows on a narrow field.
    const Font resting = placeholderLabel_->effectiveFont().withSize(font() ? font()->pointSize : kFieldPointSize);
    const std::string_view name = placeholder() ? std::string_view(*placeholder()) : std::string_view();
    const DisplayObserver* metrics = DisplayObserver::current();
    if (!placeholderFit_ || placeholderFit_->name != name || placeholderFit_->resting != resting ||
        placeholderFit_->width != size.width || placeholderFit_->reach != errorReach_ ||
        placeholderFit_->metrics != metrics) {
        PlaceholderFit fit;
        fit.name = std::string(name);
        fit.resting = resting;
        fit.width = size.width;
        fit.reach = errorReach_;
        fit.metrics = metrics;
        fit.fitsAtRest = name.empty() || boundingRect(name, {}, resting).size.width <= size.width;
        fit.floatingFont = resting.withSize(kFloatingPointSize);
        fit.floatingWidth = size.width + std::max(0.0, errorReach_);
        // As the label measures itself (no limit of lines, wrapped within its width).
        fit.floatingHeight = boundingRect(name, Size(fit.floatingWidth, 0), fit.floatingFont).size.height;
        placeholderFit_ = std::move(fit);
    }
    const PlaceholderFit& fit = *placeholderFit_;
    const bool floating = editing || !textOrEmpty().empty() || !fit.fitsAtRest;
    if (!floating) {
        placeholderLabel_->setFont(resting);
        placeholderLabel_->setFrame(Rect(0, 0, size.width, size.height));
        return;
    }
    placeholderLabel_->setFont(fit.floatingFont);
    const double height = std::max(placeholderOffset_, fit.floatingHeight);
    placeholderLabel_->setFrame(Rect(0, -height, fit.floatingWidth, height));
}

}  // namespace plat::ui
