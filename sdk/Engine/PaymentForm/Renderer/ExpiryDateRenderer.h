#pragma once
// The card's expiry date: a text-field renderer whose input view is the month-and-year keyboard
// (no system keyboard). The user picks a month and a year, in either order; the field shows and
// binds month "/" year, the missing part showing the mask's placeholder for it ("05/YYYY",
// "MM/2027" with the mask "MM/YYYY"). Values and texts:
//  - construction binds the mask when nothing is bound yet, else preselects the bound month and
//    year on the keyboard (the text is not changed);
//  - beginning to edit shows the bound value (mask parts included) and revalidates the keyboard;
//  - each pick replaces its part (a missing part of the shown text counts as the mask's
//    placeholder, so nothing is built from a missing part), binds the text, re-enables auto-focus,
//    puts the caret after the month (month pick) or at the end (year pick), revalidates the
//    keyboard, and ends the editing at once when the bound value is valid;
//  - ending the editing hides the placeholder parts in the shown text ("05/", "/2027", "" for the
//    mask), never in the bound value, which stays invalid until complete;
//  - keys typed on a computer's keyboard set the month and year as picks do (ExpiryEditing: digits
//    fill the month, then the year; Backspace takes the last digit away; anything else changes
//    nothing): the text they give is shown, bound and marked on the keyboard, the form is asked to
//    revalidate, and a whole date ends the editing. A paste is a whole date taking the place of the
//    field's (ExpiryEditing::pasted); one it cannot read shows the field's error and changes
//    nothing, and the next accepted edit takes the error away. The platform's own edit is always
//    refused, so the field never shows characters it does not hold;
//  - `cleanOnError` (field marked clearOnError) clears the text, binds the mask again and gives the
//    field a fresh keyboard with no marks; then the form is asked to revalidate and the field shows
//    the error colours.
// Build with `make` (the keyboard's delegate is the renderer, held weakly). Main thread only.

#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/View/ExpiryDateKeyboard.h"

namespace vemo {

class ExpiryDateRenderer : public TextFieldRenderer, public ExpiryDateKeyboardProtocol {
public:
    static plat::Ref<ExpiryDateRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    // Use `make`.
    ExpiryDateRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    std::string className() const override { return "ExpiryDateRenderer"; }

    // The container of `initializeRenderView` with only its bottom-margin constraint.
    plat::Ref<plat::ui::View> getView() override;
    Placement placement() const override { return Placement::expiryHalf; }
    void cleanOnError() override;

    void textFieldDidBeginEditing(plat::ui::TextField& textField) override;
    bool shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                const std::string& replacement) override;
    void textFieldDidEndEditing(plat::ui::TextField& textField) override;

    void didSelectMonth(const std::string& month) override;
    void didSelectYear(const std::string& year) override;

private:
    friend class ExpiryDateRendererTestAccess;  // tests/support: reads the month-and-year keyboard

    void installKeyboard();
    // Binds the new text and does the rest of a pick; `caretAfterMonth` or at the end.
    void applyPick(const std::string& text, bool caretAfterMonth);

    plat::Ref<ExpiryDateKeyboard> keyboardView_;  // the text field's input view; replaced by `cleanOnError`
};

}  // namespace vemo
