// Card-number field: Backspace behind a group's space.
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "sdk/Engine/PaymentForm/Renderer/PANEditing.h"
#include "sdk/Util/XWCustomMask.h"

namespace vemo {

using namespace plat::ui;

// Removes the given range from the shown text, picks the brand again from what remains, regroups
// it with that brand's pattern, and binds the result. A range that replacedText rejects ends the
// method before the brand, the text or the bound value is touched.
void PANRenderer::deleteDigitBeforeSeparator(TextField& textField, size_t location, size_t length) {
    const std::string before = textField.textOrEmpty();
    const auto shorter = PANEditing::replacedText(before, location, length, "");
    if (!shorter) return;
    brandDetector_->detectInto(PANEditing::cardDigits(*shorter), cardFilter_, allowedBrandList_);
    highlightCardLogo(allowedBrandList_);
    displayPANEditMode();
    // The rest grouped again, the caret where the deleted digit stood.
    const Brand::FormattingPattern pattern = Brand::getFormattingPattern(getPreferedBrand());
    XWCustomMask mask(pattern.pattern);
    textField.setText(mask.formatString(PANEditing::maskInput(*shorter)));
    const std::string shown = textField.textOrEmpty();
    // The digits are counted in the old text ahead of `location`, because regrouping may move the
    // spaces. With "1234 5678" and location 3, "123" counts 3.
    const size_t caret =
        PANEditing::caretAfterDigits(shown, PANEditing::maskInput(std::string_view(before).substr(0, location)).size());
    if (auto position = textField.position(textField.beginningOfDocument(), static_cast<int>(caret)))
        textField.setSelectedTextRange(TextRange{*position, *position});
    binder()->bind(shown);
}

}  // namespace vemo
