#pragma once
// The INSTALLMENTS field ("installmentNumber") as a drop-down choice of payment plans, one row per
// installment entry (see InstallmentEntry for the entry format), in ascending order of the entry
// keys. Row texts: the single-payment text for the key -1; the entry's label when its payment count
// is not an integer; otherwise the localized text of `constructKLangKey(count, amount, flag)`
// formatted with the count, the currency code and the amount (an unsigned amount in minor units is
// formatted for the currency, without the code). Choosing a row binds its key in plain decimal and
// tells the card-number renderer the brand the entry names (DidInstallmentSelected, with
// kAssociatedBrandKey, or without user info); the label row binds "" and names no brand.
// Entries that cannot be shown hide the renderer for good: `getView` gives an empty view,
// `isValid` is true and "1" is bound (and stays bound: clearing after a failed payment leaves it). Causes: an entry key that is not a decimal integer, an entry
// text with fewer than three colons, an amount or a counted entry without a currency, a counted
// entry whose text is empty (each reported once, level 2); a non-integer payment count with an empty
// label, or no entry at all (not reported).
// `getView` reads the entries afresh at each call (the rows are rebuilt, not appended again), then
// preselects like the list renderer, then clears a shown text that is no row's.
// Set the currency (`setCurrency`, the payment's currency code) after construction, before `getView`.
// Main thread only.

#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vemo {

class InstallmentsRenderer : public DropDownRenderer {
public:
    static constexpr const char* kDefaultValue = "1";

    static plat::Ref<InstallmentsRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    // Use `make`.
    InstallmentsRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    std::string className() const override { return "InstallmentsRenderer"; }

    const std::string defaultValue = kDefaultValue;
    // The payment's currency code, which formats the amounts (the form sets it before `getView`).
    void setCurrency(std::optional<std::string> currency) { currency_ = std::move(currency); }

    plat::Ref<plat::ui::View> getView() override;
    bool isValid() override;
    // A hidden renderer keeps its "1": the payer cannot choose again in a field that is not shown,
    // and a payment without a plan is a one-installment payment, so a retry still sends "1" rather
    // than an empty count no one can correct. A shown one clears as every drop-down renderer does.
    void cleanOnError() override;
    void selectValue(const std::string& value) override;
    // The key to bind; posts the chosen entry's brand on every call.
    std::string getSelectedItem() override;

    // "kLangFieldInstallmentNumberOccurrences" + count piece ("no" absent, "1", "1More" above 1,
    // "" for 0 and below) + amount piece ("No" absent or empty, else "Yes") + flag piece ("No"
    // absent, "1", "0", "" for any other value) + "ItemLabelKey".
    static std::string constructKLangKey(std::optional<std::int64_t> paymentCount,
                                         const std::optional<std::string>& amountText,
                                         std::optional<std::int64_t> variantFlag);

private:
    friend class InstallmentsRendererTestAccess;  // tests/support: reads whether the field is shown

    // Fills the rows and the brands; false when the entries cannot be shown.
    bool extractInstallmentsInfo(const std::map<std::string, std::string>& values);
    void notifyAssociatedBrandToInstallment(const std::optional<std::string>& brand);
    void report(const std::string& message);

    std::optional<std::string> currency_;
    // Entry key (plain decimal) -> the brand the entry names.
    std::map<std::string, std::string> associatedBrandDict_;
    // False for good once the entries cannot be shown.
    bool isDisplayed_ = true;
};

}  // namespace vemo
