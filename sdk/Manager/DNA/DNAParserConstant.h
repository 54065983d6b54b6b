#pragma once
// The words of the DNA JSON and of the payment data, spelled once: root keys, card-definition,
// field, category and saved-card keys, the nine field names, the three category names, the two
// validator names, and the key lists the DNA reader requires or accepts (the field names it accepts,
// in their order, are the field-kind table's: FieldKinds.h). Never instantiated.
// Every member is an immutable constant; each list holds the very values of its member constants.
// Thread-safety: read from any thread.

#include <string>
#include <vector>

namespace vemo {

struct DNAParserConstant {
    DNAParserConstant() = delete;

    static inline const std::string kBrand = "brand";
    static inline const std::string kJSONAmountKey = "amount";
    static inline const std::string kJSONCurrencyKey = "currency";
    static inline const std::string KJSONMode = "mode";
    static inline const std::string kJSONDNAVersion = "version";
    static inline const std::string kJSONCardKey = "cards";
    static inline const std::string kJSONCategoryKey = "categories";
    static inline const std::string KJSONShopNameKey = "shopName";
    static inline const std::string kJSONTokensKey = "tokens";
    static inline const std::string apiVersion = "apiVersion";
    static inline const std::string kJSONDefaultKey = "DEFAULT";
    static inline const std::string kJSONFieldKey = "fields";
    static inline const std::string kFielSecurityCodeKey = "securityCode";
    static inline const std::string kFieldExpiryDateKey = "expiryDate";
    static inline const std::string kFieldPanKey = "pan";
    static inline const std::string kFieldInstallmentNumber = "installmentNumber";
    static inline const std::string kFieldIdentityDocumentType = "identityDocumentType";
    static inline const std::string kFieldIdentityDocumentNumber = "identityDocumentNumber";
    static inline const std::string kFieldDoRegister = "doRegister";
    static inline const std::string kFieldCardHolderName = "cardHolderName";
    static inline const std::string kFieldCardHolderMail = "cardHolderMail";
    static inline const std::string kClearOnError = "clearOnError";
    static inline const std::string kHidden = "hidden";
    static inline const std::string kSensitive = "sensitive";
    static inline const std::string kRequired = "required";
    static inline const std::string kValues = "values";
    static inline const std::string kCategoryAppId = "appId";
    static inline const std::string kCategoryParam = "param";
    static inline const std::string kCategoryDebitCard = "debitCards";
    static inline const std::string kCategoryCreditCard = "creditCards";
    static inline const std::string kCategoryDebitCreditCard = "debitCreditCards";
    static inline const std::string kJSONCardInheritanceKey = "copyFrom";
    static inline const std::string kJSONCardInheritancePrefix = "cards.";
    static inline const std::string kToken = "token";
    static inline const std::string kForceTokenKey = "forced";
    static inline const std::string kValidatorLUHN = "LUHN";
    static inline const std::string kValidatorMAIL = "MAIL";

    // The root keys every DNA must hold.
    static inline const std::vector<std::string> kDNARequiredRootFieldList = {
        kJSONAmountKey, kJSONCurrencyKey, KJSONMode, kJSONDNAVersion, kJSONCardKey, KJSONShopNameKey};
    // The flags a field must carry when its card definition does not hold a field of that name yet.
    static inline const std::vector<std::string> kRequiredPropertyInFieldList = {kClearOnError, kHidden, kSensitive,
                                                                                 kRequired};
    // The fields the DEFAULT card definition must hold.
    static inline const std::vector<std::string> kRequiredDefaultFields = {kFieldPanKey};
    // The category names accepted in "categories".
    static inline const std::vector<std::string> kSupportedCategoryList = {kCategoryDebitCard, kCategoryCreditCard,
                                                                           kCategoryDebitCreditCard};
};

}  // namespace vemo
