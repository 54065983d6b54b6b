#pragma once
// The security-code field: a hidden-entry number-pad text field that refuses any edit bringing a
// letter or mark, a punctuation character or a symbol (the whole edit, before anything else
// happens, and without a validation request; only the idle timer is restarted). Digits, spaces and
// deletions go to the text-field renderer's own handler (length limit, binding, auto-validation).
// A small round "?" button (with a 65 × 65 touch area around it) opens a help dialog whose picture
// and text follow the card's brand (AMEX or the generic ones); closing the dialog gives the field
// the focus back. Main thread only.

#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/View/HelperView.h"

#include <optional>
#include <string>
#include <string_view>

namespace vemo {

class CVVRenderer : public TextFieldRenderer, public HelperDelegate {
public:
    static plat::Ref<CVVRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    CVVRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);

    std::string className() const override { return "CVVRenderer"; }

    // A new container each call: the text field, the "?" button and its touch area.
    plat::Ref<plat::ui::View> getView() override;
    Placement placement() const override { return Placement::securityCodeHalf; }
    bool shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                const std::string& replacement) override;

    void setCurrentCardName(std::string cardName);
    const std::optional<std::string>& currentCardName() const { return cardName_; }
    // The dialog's close report: the field takes the focus again.
    void didHelperClosed() override;

    // Whether the filter refuses a replacement (letters and marks, punctuation, symbols).
    static bool isRefusedReplacement(std::string_view replacement);

private:
    void showCVVHelp();
    std::optional<std::string> cardName_;
};

}  // namespace vemo
