/*
 * Builds the rows of a payment-plan drop-down from the field's entries and announces the brand
 * tied to the chosen one. `getView` does the work: it empties the rows and the brand map, has
 * `extractInstallmentsInfo` fill both, then preselects a row. `getSelectedItem` later uses the
 * chosen row's value as the key into that brand map. `isDisplayed_` starts true and is cleared by
 * the first failed extraction; from then on it decides what `getView`, `isValid` and
 * `cleanOnError` do. The currency has to be set before `getView`, since numeric amounts and
 * counted entries fail without it.
 */
#include "sdk/Engine/PaymentForm/Renderer/InstallmentsRenderer.h"

#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Renderer/InstallmentEntry.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/CurrencyUtil.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"

namespace vemo {

plat::Ref<InstallmentsRenderer> InstallmentsRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag) {
    VEMO_MAIN_THREAD();
    return std::make_shared<InstallmentsRenderer>(std::move(field), std::move(binder), tag);
}

InstallmentsRenderer::InstallmentsRenderer(plat::Ref<Field> fieldModel, plat::Ref<Binder> fieldBinder, int tag)
    : DropDownRenderer(std::move(fieldModel), std::move(fieldBinder), tag) {}

// A count of 3 with an amount and the flag 1 gives
// "kLangFieldInstallmentNumberOccurrences1MoreYes1ItemLabelKey"; with no count, amount or flag the
// middle piece is "noNoNo".
std::string InstallmentsRenderer::constructKLangKey(std::optional<std::int64_t> paymentCount,
                                                    const std::optional<std::string>& amountText,
                                                    std::optional<std::int64_t> variantFlag) {
    std::string key = "kLangFieldInstallmentNumberOccurrences";
    if (!paymentCount) {
        key += "no";
    } else if (*paymentCount == 1) {
        key += "1";
    } else if (*paymentCount > 1) {
        key += "1More";
    }
    key += amountText && !amountText->empty() ? "Yes" : "No";
    if (!variantFlag) {
        key += "No";
    } else if (*variantFlag == 1) {
        key += "1";
    } else if (*variantFlag == 0) {
        key += "0";
    }
    return key + "ItemLabelKey";
}

void InstallmentsRenderer::report(const std::string& message) { ErrorTracker::send(description(), message, 2); }

// Rows are appended as the entries are read, so a false result can leave some behind; `getView`
// then returns an empty view instead of the one holding them.
bool InstallmentsRenderer::extractInstallmentsInfo(const std::map<std::string, std::string>& values) {
    const InstallmentEntry::List list = InstallmentEntry::parseAll(values);
    if (list.fault == InstallmentEntry::List::Fault::keyNotInteger) {
        report("Installment, an entry key is not a decimal integer");
        return false;
    }
    for (const InstallmentEntry& entry : list.entries) {
        std::string amountText = entry.amountText;
        // This comes before the kind of row is chosen, so a numeric amount needs a currency even
        // in a single-payment or label entry whose text does not show it.
        if (entry.amount) {
            if (!currency_) {
                report("Installment, no currency to format the amounts");
                return false;
            }
            amountText = CurrencyUtil::formatAmountByCurrency(*entry.amount, *currency_, false);
        }
        const std::string key = entry.keyText();
        // Stored under the same string the row gets as its value, which is how `getSelectedItem`
        // finds it again.
        if (entry.brand) associatedBrandDict_[key] = *entry.brand;
        std::string rowText;
        // Tested first, so the key -1 gives the single-payment text whatever its count and label
        // say.
        if (entry.key == InstallmentEntry::kSinglePaymentKey) {
            rowText = kLangFieldInstallmentSinglePaymentLabel();
        } else if (!entry.paymentCount) {
            if (entry.label.empty()) return false;
            rowText = entry.label;
        } else {
            // Still needed when the amount is not a number, because the currency is itself an
            // argument of the localized text.
            if (!currency_) {
                report("Installment, no currency to format the amounts");
                return false;
            }
            const std::string textKey = constructKLangKey(entry.paymentCount, amountText, entry.variantFlag);
            rowText =
                LanguageUtil::getLocalizedStringForInstallment(textKey, *entry.paymentCount, *currency_, amountText);
            if (rowText.empty()) {
                report(textKey + " doesn't exist in string resource");
                return false;
            }
        }
        appendRow(rowText, key);
    }
    // Checked only after the loop, so a failure in an earlier entry is the one that ends the
    // reading.
    if (list.fault == InstallmentEntry::List::Fault::tooFewColons) {
        report("Installment, an entry contains less than 3 colon");
        return false;
    }
    // An empty `values` map reports no fault and ends here as false.
    return !dataSource().empty();
}

plat::Ref<plat::ui::View> InstallmentsRenderer::getView() {
    VEMO_MAIN_THREAD();
    if (!isDisplayed_) return plat::ui::View::make();
    auto view = DropDownRenderer::getView();  // it keeps the room below the field
    // Without these two resets a second call would add the rows again and could keep a brand from
    // entries that have since changed.
    removeValueRows();
    associatedBrandDict_.clear();
    if (!extractInstallmentsInfo(field()->values)) {
        isDisplayed_ = false;
        binder()->bind(defaultValue);
        return plat::ui::View::make();
    }
    // The field's own value takes precedence. Only without one is a required field with a single
    // entry preselected, and the loop passes over rows that carry no value.
    if (field()->value && !field()->value->empty()) {
        selectRowsWithValue(*field()->value);
    } else if (field()->isRequired == true && field()->values.size() == 1) {
        for (size_t i = 0; i < rows().size(); ++i) {
            if (rows()[i].value) selectRow(i);
        }
    }
    // Runs in every case, with whatever the binder holds after the preselection above.
    selectRowsWithValue(binder()->value());
    // `dataSource` is keyed by row text, so this asks whether the shown text belongs to a row.
    if (!dataSource().count(txtElement()->textOrEmpty())) txtElement()->setText("");
    return view;
}

bool InstallmentsRenderer::isValid() { return !isDisplayed_ || DropDownRenderer::isValid(); }

void InstallmentsRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    if (isDisplayed_) DropDownRenderer::cleanOnError();
}

void InstallmentsRenderer::selectValue(const std::string& value) {
    const bool isLabelRow = value == getLabel();
    DropDownRenderer::selectValue(value);
    // The comparison matches an item that is set and empty, not an absent one, and it has to
    // follow the base call that makes the selection.
    if (isLabelRow && selectedDropDownItem() == std::string()) notifyAssociatedBrandToInstallment(std::nullopt);
}

std::string InstallmentsRenderer::getSelectedItem() {
    std::string result;
    std::optional<std::string> brand;
    // The key is sought in order: the chosen row's value, the value found under the selected
    // item's text, the field's own value, then "1". Only the first two can name a brand.
    auto chosen = chosenRowValue();
    if (!chosen && selectedDropDownItem()) {
        auto found = dataSource().find(*selectedDropDownItem());
        if (found != dataSource().end()) chosen = found->second;
    }
    if (chosen) {
        result = *chosen;
        auto named = associatedBrandDict_.find(result);
        if (named != associatedBrandDict_.end()) brand = named->second;
    } else if (field()->value && !field()->value->empty()) {
        result = *field()->value;
    } else {
        result = defaultValue;
    }
    // Also reached by the two fallbacks, which post the notification without a brand.
    notifyAssociatedBrandToInstallment(brand);
    return result;
}

void InstallmentsRenderer::notifyAssociatedBrandToInstallment(const std::optional<std::string>& brand) {
    if (brand) {
        post(NotificationName::DidInstallmentSelected, associatedBrandInfo(*brand));
    } else {
        post(NotificationName::DidInstallmentSelected);
    }
}

}  // namespace vemo
