#pragma once
// Names of the string tables and the library's fixed texts. Each is computed at its first use and
// kept for the process: the language of the texts is fixed by the first text used (the tables of
// LanguageUtil::getLanguage() at that moment). A text missing from the table is its key.
// They are plat::Once values, forgotten by the tests' process reset. Thread-safety: any thread.

#include <span>
#include <string>
#include <string_view>

namespace vemo {

// "<lang>_Localizable": the text table.
const std::string& kGetLocalizable();
// "error_<lang>_Localizable": the error table.
const std::string& kErrorGetLocalizable();

const std::string& kLangOrder();  // "kLangOrderKey"
const std::string& kLangPayment();  // "kLangPaymentKey"
const std::string& kLangRegisterHeader();  // "kLanRegisterHeaderKey"
const std::string& kLangInvalidCardError();  // "kLangInvalidCardErrorKey"
const std::string& kLangInvalidFieldError();  // "kLangInvalidFieldErrorKey"
const std::string& kLangInvalidDateError();  // "kLangInvalidDateErrorKey"
const std::string& kLangInvalidCvvError();  // "kLangInvalidCvvErrorKey"
const std::string& kLangInvalidMailError();  // "kLangInvalidMailErrorKey"
const std::string& kLangDone();  // "kLangDoneKey"
const std::string& kLangClose();  // "kLangCloseKey"
const std::string& kLangMonth();  // "kLangMonthKey"
const std::string& kLangYear();  // "kLangYearKey"
const std::string& kLangExpiryDateMask();  // "kLangExpiryDateMaskKey"
const std::string& kLangPayButton();  // "kLangPayButtonKey"
const std::string& kLangRegisterButtonText();  // "kLangRegisterButtonKey"
const std::string& kLangPaymentInProcessWithOrderReference();  // "kLangPaymentInProcessWithOrderReferenceKey"
const std::string& kLangPaymentInProcessWithoutOrderRef();  // "kLangPaymentInProcessWithoutOrderReferenceKey"
const std::string& kLangRegisterInProcesText();  // "kLangRegisterInProcessKey"
const std::string& kLangSDKWorkMode();  // "kLangSDKWorkModeKey"
const std::string& kLangFieldInstallmentSinglePaymentLabel();  // "kLangFieldInstallmentSinglePaymentLabelKey"
const std::string& kLangCVVHelperText();  // "kLangCVVHelperTextKey"
const std::string& kLangCVVHelperAmexText();  // "kLangCVVHelperAmexTextKey"
const std::string& kLangCloseCVVHelperViewText();  // "kLangCloseCVVHelperViewTextKey"
const std::string& kLangCancelPaymentSelectorText();  // "kLangCancelPaymentSelectorKey"
const std::string& kLangAcceptActionText();  // "kLangAcceptActionKey"
const std::string& kLangCancelActionText();  // "kLangCancelActionKey"
const std::string& kLangPaymentMethodsText();  // "kLangPaymentMethodsKey"
const std::string& kLangPaymentOtherMethodsText();  // "kLangOtherPaymentMethodsKey"
const std::string& kLangBrandSelectionHelperText();  // "kLangBrandSelectionHelperKey"
const std::string& kLangTestCardFormHeaderText();  // "kLangTestCardFormHeaderTKey"
const std::string& kLangTestCardIndicationText();  // "kLangTestCardIndicationKey"
const std::string& kLangCardNotSupportedByMerchantText();  // "kLangCardNotSupportedByMerchantKey"
const std::string& kLangCameraDeniedMsgText();  // "kLangCameraDeniedMsgTextKey"
const std::string& kLangSettingsText();  // "kLangSettingsKey"
const std::string& kLangScanActionText();  // "kLangScanActionTextKey"
const std::string& kLangUnavailableModeText();  // "kLangUnavailableModeKey"
const std::string& kLangGeneralErrorMsgText();  // "kLangGeneralErrorMsgTextKey"
const std::string& kLangRetryMsgText();  // "kLangRetryMsgTextKey"

// The 38 keys above, in the order of the constants.
std::span<const std::string_view> kLangKeys();

}  // namespace vemo
