// Card-number field: the return (Done, Enter, Tab), which checks the number before it is left.
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "sdk/Util/MainThreadCheck.h"

namespace vemo {

using namespace plat::ui;

bool PANRenderer::textFieldShouldReturn(TextField& textField) {
    VEMO_MAIN_THREAD();
    if (textField.textOrEmpty().empty()) return TextFieldRenderer::textFieldShouldReturn(textField);
    textFieldDidEndEditing(textField);
    // An invalid number went back to typing: it keeps the focus, its error showing.
    if (editMode_ != EditMode::FORM) return false;
    // Unless the form moved the focus on already (it does when it builds the card's fields).
    textField.resignFirstResponder();
    return true;
}

}  // namespace vemo
