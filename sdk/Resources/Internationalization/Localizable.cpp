/*
 * Turns a fixed list of keys into localized texts that are computed on demand and then kept. An
 * accessor passes its position to one shared lookup, which finds the Once made for the key at that
 * position and asks it for the text; the first request runs LanguageUtil, later ones return the
 * stored string. The two table names are cached the same way, each in its own Once, apart from the
 * list. Because the accessors know their key only by number, the key list and the accessors have
 * to stay in step.
 */
#include "sdk/Resources/Internationalization/Localizable.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "sdk/Util/LanguageUtil.h"

#include <array>
#include <memory>
#include <vector>

namespace vemo {

namespace {

// A key's position here is the number its accessor passes to text(), so inserting, removing or
// moving a key shifts the texts of the accessors after it without a compile error. Add a new key
// at the end and raise the array size with it. The strings go to LanguageUtil exactly as spelled,
// so even an odd spelling such as "kLanRegisterHeaderKey" is part of the lookup.
constexpr std::array<std::string_view, 38> kKeys = {
    "kLangOrderKey",
    "kLangPaymentKey",
    "kLanRegisterHeaderKey",
    "kLangInvalidCardErrorKey",
    "kLangInvalidFieldErrorKey",
    "kLangInvalidDateErrorKey",
    "kLangInvalidCvvErrorKey",
    "kLangInvalidMailErrorKey",
    "kLangDoneKey",
    "kLangCloseKey",
    "kLangMonthKey",
    "kLangYearKey",
    "kLangExpiryDateMaskKey",
    "kLangPayButtonKey",
    "kLangRegisterButtonKey",
    "kLangPaymentInProcessWithOrderReferenceKey",
    "kLangPaymentInProcessWithoutOrderReferenceKey",
    "kLangRegisterInProcessKey",
    "kLangSDKWorkModeKey",
    "kLangFieldInstallmentSinglePaymentLabelKey",
    "kLangCVVHelperTextKey",
    "kLangCVVHelperAmexTextKey",
    "kLangCloseCVVHelperViewTextKey",
    "kLangCancelPaymentSelectorKey",
    "kLangAcceptActionKey",
    "kLangCancelActionKey",
    "kLangPaymentMethodsKey",
    "kLangOtherPaymentMethodsKey",
    "kLangBrandSelectionHelperKey",
    "kLangTestCardFormHeaderTKey",
    "kLangTestCardIndicationKey",
    "kLangCardNotSupportedByMerchantKey",
    "kLangCameraDeniedMsgTextKey",
    "kLangSettingsKey",
    "kLangScanActionTextKey",
    "kLangUnavailableModeKey",
    "kLangGeneralErrorMsgTextKey",
    "kLangRetryMsgTextKey",
};

// One lazily computed text per key; the Onces live for the process (permanent, so a text read
// during exit stays valid).
struct Texts {
    // Held by pointer so that a Once keeps its address while the vector grows; only the pointers
    // move.
    std::vector<std::unique_ptr<plat::Once<std::string>>> onces;
    Texts() {
        // Follows the order of kKeys, which makes onces[i] belong to kKeys[i]. No text is looked
        // up here.
        for (std::string_view key : kKeys) {
            // The key is captured by value because the loop variable is gone when the lambda runs;
            // the view itself stays valid, as it points at a string literal.
            onces.push_back(std::make_unique<plat::Once<std::string>>(
                [key] { return LanguageUtil::getLocalizedStringForKey(key); }));
        }
    }
};

// The index is not range-checked and must be below kKeys.size(), which the constants passed below
// respect. The table is built on the first call, and the language guarantees that concurrent first
// calls build it once.
const std::string& text(size_t index) {
    static plat::Permanent<Texts> texts;
    return texts->onces[index]->get();
}

}  // namespace

// The language is read when the name is first asked for, not at load: "fr" gives "fr_Localizable",
// and that name is then kept even if the language changes.
const std::string& kGetLocalizable() {
    static plat::Permanent<plat::Once<std::string>> name(
        [] { return plat::format("%@_Localizable", {LanguageUtil::getLanguage()}); });
    return name->get();
}

// Cached apart from the text table's name, so the two can be fixed at different moments; "fr"
// gives "error_fr_Localizable".
const std::string& kErrorGetLocalizable() {
    static plat::Permanent<plat::Once<std::string>> name(
        [] { return plat::format("error_%@_Localizable", {LanguageUtil::getLanguage()}); });
    return name->get();
}

const std::string& kLangOrder() { return text(0); }
const std::string& kLangPayment() { return text(1); }
const std::string& kLangRegisterHeader() { return text(2); }
const std::string& kLangInvalidCardError() { return text(3); }
const std::string& kLangInvalidFieldError() { return text(4); }
const std::string& kLangInvalidDateError() { return text(5); }
const std::string& kLangInvalidCvvError() { return text(6); }
const std::string& kLangInvalidMailError() { return text(7); }
const std::string& kLangDone() { return text(8); }
const std::string& kLangClose() { return text(9); }
const std::string& kLangMonth() { return text(10); }
const std::string& kLangYear() { return text(11); }
const std::string& kLangExpiryDateMask() { return text(12); }
const std::string& kLangPayButton() { return text(13); }
const std::string& kLangRegisterButtonText() { return text(14); }
const std::string& kLangPaymentInProcessWithOrderReference() { return text(15); }
const std::string& kLangPaymentInProcessWithoutOrderRef() { return text(16); }
const std::string& kLangRegisterInProcesText() { return text(17); }
const std::string& kLangSDKWorkMode() { return text(18); }
const std::string& kLangFieldInstallmentSinglePaymentLabel() { return text(19); }
const std::string& kLangCVVHelperText() { return text(20); }
const std::string& kLangCVVHelperAmexText() { return text(21); }
const std::string& kLangCloseCVVHelperViewText() { return text(22); }
const std::string& kLangCancelPaymentSelectorText() { return text(23); }
const std::string& kLangAcceptActionText() { return text(24); }
const std::string& kLangCancelActionText() { return text(25); }
const std::string& kLangPaymentMethodsText() { return text(26); }
// Accessor and key names differ in places, so check the position and not the name: 27 is
// "kLangOtherPaymentMethodsKey".
const std::string& kLangPaymentOtherMethodsText() { return text(27); }
const std::string& kLangBrandSelectionHelperText() { return text(28); }
const std::string& kLangTestCardFormHeaderText() { return text(29); }
const std::string& kLangTestCardIndicationText() { return text(30); }
const std::string& kLangCardNotSupportedByMerchantText() { return text(31); }
const std::string& kLangCameraDeniedMsgText() { return text(32); }
const std::string& kLangSettingsText() { return text(33); }
const std::string& kLangScanActionText() { return text(34); }
const std::string& kLangUnavailableModeText() { return text(35); }
const std::string& kLangGeneralErrorMsgText() { return text(36); }
const std::string& kLangRetryMsgText() { return text(37); }

// A view of the constant array, valid for the whole process. Reading the keys computes no text and
// so does not fix the language.
std::span<const std::string_view> kLangKeys() { return kKeys; }

}  // namespace vemo
