#include "platform/ui/ErrorTextField.h"

#include "platform/ui/MainThread.h"

#include <algorithm>

namespace plat::ui {

namespace {

// The error's font size: smaller than the field's text, so that a word of an error fits the line of
// a field that shares its row.
constexpr double kErrorPointSize = 13;

}  // namespace

ErrorTextField::ErrorTextField(Rect frame)
    : TextField(frame), placeholderLabel_(Label::make()), errorLabel_(Label::make()), divider_(View::make()) {
    errorLabel_->setHidden(true);
    errorLabel_->setNumberOfLines(0);
    errorLabel_->setLineBreakMode(LineBreakMode::byWordWrapping);
    errorLabel_->setFont(Font::system(kErrorPointSize));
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
    errorLabel_->setFrame(Rect(0, size.height, width, 0));
    if (isErrorRevealed_)
        errorLabel_->setFrame(Rect(0, size.height, width, errorLabel_->intrinsicContentSize().height));
}

void ErrorTextField::showTextAndEditingState() {
    const bool editing = isEditing();
    const Size size = frame().size;
    placeholderLabel_->setText(placeholder());
    placeholderLabel_->setTextColor(editing ? firstEditingColor_ : firstStateColor_);
    const bool floating = editing || !textOrEmpty().empty();
    placeholderLabel_->setFrame(
        Rect(0, floating ? -placeholderOffset_ : 0, size.width, floating ? placeholderOffset_ : size.height));
    divider_->setBackgroundColor(editing ? secondEditingColor_ : secondStateColor_);
}

}  // namespace plat::ui
