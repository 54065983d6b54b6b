#pragma once
// The saved card's number on the saved-card form: read-only, grouped with the saved brand's
// pattern (AMEX 4-6-rest, every other brand 4-4-4-rest), with the brand's logo at the right end of
// the field. None of the card-number field's live behaviour runs on it: no detection, no logo
// rows, no co-brand choice, no help, no scan offer, no rule or installment updates (it observes
// nothing). It shows the value bound to the number field (masking characters of a saved number
// shown as they are) and writes nothing into the payment data, except that clearing after a failed
// payment, for a field marked so, empties both the value and the text shown.
// Built with `make` (two-phase). Main thread only.

#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

namespace vemo {

class TokenPANRenderer : public PANRenderer {
public:
    static plat::Ref<TokenPANRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag,
                                            const BrandEntry& brand, plat::Ref<Binder> binderForBrand);

    std::string className() const override { return "TokenPANRenderer"; }

    // A new container each call; the text field and the logo move into the newest one.
    plat::Ref<plat::ui::View> getView() override;
    bool showsSavedCard() const override { return true; }

    // Use `make`.
    TokenPANRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag, const BrandEntry& brand,
                     plat::Ref<Binder> binderForBrand);

private:
    void setUpSavedCard(const BrandEntry& brand);
};

}  // namespace vemo
