#!/usr/bin/env python3
"""Writes the SDK bundle's string tables (Strings/<table>.json) from the translations below.

Usage: tools/strings/make_string_tables.py [bundle-dir]
Every key has an English, Spanish and French text; the script refuses to write otherwise.
The texts of each screen area live in their own module beside this script (texts_<area>.py, a dict
TEXTS of key -> (en, es, fr)); they are merged with the texts below, and a key defined twice is refused.
"""
import glob
import importlib.util
import json
import os
import sys

# key: (en, es, fr)
TEXTS = {
    # Fixed texts of the payment form, selector and test-card form.
    "kLangOrderKey": ("Order", "Pedido", "Commande"),
    "kLangPaymentKey": ("Payment", "Pago", "Paiement"),
    "kLanRegisterHeaderKey": ("Card registration", "Registro de tarjeta", "Enregistrement de carte"),
    "kLangInvalidCardErrorKey": ("Invalid card number", "Número de tarjeta no válido", "Numéro de carte invalide"),
    "kLangInvalidFieldErrorKey": ("Invalid field", "Campo no válido", "Champ invalide"),
    "kLangInvalidDateErrorKey": ("Invalid expiry date", "Fecha de caducidad no válida", "Date d'expiration invalide"),
    "kLangInvalidCvvErrorKey": ("Invalid security code", "Código de seguridad no válido", "Cryptogramme visuel invalide"),
    "kLangInvalidMailErrorKey": ("Invalid email address", "Correo electrónico no válido", "Adresse e-mail invalide"),
    "kLangDoneKey": ("Done", "Aceptar", "OK"),
    "kLangCloseKey": ("Close", "Cerrar", "Fermer"),
    "kLangMonthKey": ("Month", "Mes", "Mois"),
    "kLangYearKey": ("Year", "Año", "Année"),
    "kLangExpiryDateMaskKey": ("MM/YYYY", "MM/AAAA", "MM/AAAA"),
    "kLangPayButtonKey": ("Pay", "Pagar", "Payer"),
    "kLangRegisterButtonKey": ("Register", "Registrar", "Enregistrer"),
    "kLangPaymentInProcessWithOrderReferenceKey": (
        "Payment of %2$@ for order %1$@ in progress…",
        "Pago de %2$@ del pedido %1$@ en curso…",
        "Paiement de %2$@ pour la commande %1$@ en cours…"),
    "kLangPaymentInProcessWithoutOrderReferenceKey": (
        "Payment of %@ in progress…", "Pago de %@ en curso…", "Paiement de %@ en cours…"),
    "kLangRegisterInProcessKey": (
        "Registering your card…", "Registrando su tarjeta…", "Enregistrement de votre carte…"),
    "kLangSDKWorkModeKey": ("TEST MODE", "MODO DE PRUEBA", "MODE TEST"),
    "kLangFieldInstallmentSinglePaymentLabelKey": ("Single payment", "Pago único", "Paiement unique"),
    "kLangCVVHelperTextKey": (
        "The security code is the 3-digit number on the back of your card.",
        "El código de seguridad es el número de 3 cifras que figura al dorso de su tarjeta.",
        "Le cryptogramme visuel est le nombre à 3 chiffres au dos de votre carte."),
    "kLangCVVHelperAmexTextKey": (
        "The security code is the 4-digit number on the front of your card.",
        "El código de seguridad es el número de 4 cifras que figura en el anverso de su tarjeta.",
        "Le cryptogramme visuel est le nombre à 4 chiffres au recto de votre carte."),
    "kLangCloseCVVHelperViewTextKey": ("Close", "Cerrar", "Fermer"),
    "kLangCancelPaymentSelectorKey": (
        "Do you want to cancel the payment?", "¿Desea cancelar el pago?", "Voulez-vous annuler le paiement ?"),
    "kLangAcceptActionKey": ("Yes", "Sí", "Oui"),
    "kLangCancelActionKey": ("Cancel", "Cancelar", "Annuler"),
    "kLangPaymentMethodsKey": ("Payment methods", "Medios de pago", "Moyens de paiement"),
    "kLangOtherPaymentMethodsKey": ("Other payment methods", "Otros medios de pago", "Autres moyens de paiement"),
    "kLangBrandSelectionHelperKey": (
        "Choose the brand of your card", "Elija la marca de su tarjeta", "Choisissez la marque de votre carte"),
    "kLangTestCardFormHeaderTKey": ("Test cards", "Tarjetas de prueba", "Cartes de test"),
    "kLangTestCardIndicationKey": (
        "Choose a test card to fill in the form", "Elija una tarjeta de prueba para rellenar el formulario",
        "Choisissez une carte de test pour remplir le formulaire"),
    "kLangCardNotSupportedByMerchantKey": (
        "This card is not accepted by the merchant", "El comercio no acepta esta tarjeta",
        "Cette carte n'est pas acceptée par le marchand"),
    "kLangCameraDeniedMsgTextKey": (
        "Camera access is denied. Allow it in Settings to scan your card.",
        "El acceso a la cámara está denegado. Permítalo en Ajustes para escanear su tarjeta.",
        "L'accès à la caméra est refusé. Autorisez-le dans Réglages pour scanner votre carte."),
    "kLangSettingsKey": ("Settings", "Ajustes", "Réglages"),
    "kLangScanActionTextKey": ("Scan your card", "Escanear su tarjeta", "Scanner votre carte"),
    "kLangUnavailableModeKey": (
        "Card scanning is only available in portrait mode",
        "El escaneo de tarjeta solo está disponible en modo vertical",
        "Le scan de carte n'est disponible qu'en mode portrait"),
    "kLangGeneralErrorMsgTextKey": (
        "An error occurred", "Se ha producido un error", "Une erreur est survenue"),
    "kLangRetryMsgTextKey": (
        "Please try again.", "Por favor, inténtelo de nuevo.", "Veuillez réessayer."),

    # Descriptions of the test cards (the "detail" keys of TestCardsFile.json).
    "kLangTestCardAcceptedKey": ("Accepted payment", "Pago aceptado", "Paiement accepté"),
    "kLangTestCardRefusedKey": ("Refused payment", "Pago rechazado", "Paiement refusé"),
    "kLangTestCardAccepted3DSKey": (
        "Accepted payment with 3-D Secure authentication", "Pago aceptado con autenticación 3-D Secure",
        "Paiement accepté avec authentification 3-D Secure"),
    "kLangTestCardRefused3DSKey": (
        "Refused payment with 3-D Secure authentication", "Pago rechazado con autenticación 3-D Secure",
        "Paiement refusé avec authentification 3-D Secure"),

    # Field labels.
    "kLangField_pan_Key": ("Card number", "Número de tarjeta", "Numéro de carte"),
    "kLangField_expiryDate_Key": ("Expiry date", "Fecha de caducidad", "Date d'expiration"),
    "kLangField_securityCode_Key": ("Security code", "Código de seguridad", "Cryptogramme visuel"),
    "kLangField_cardHolderName_Key": ("Cardholder name", "Nombre del titular", "Nom du titulaire"),
    "kLangField_cardHolderMail_Key": ("Email address", "Correo electrónico", "Adresse e-mail"),
    "kLangField_identityDocumentType_Key": ("Document type", "Tipo de documento", "Type de document"),
    "kLangField_identityDocumentNumber_Key": ("Document number", "Número de documento", "Numéro de document"),
    "kLangField_installmentNumber_Key": ("Installments", "Cuotas", "Échéances"),
    "kLangField_doRegister_Key": ("Save my card", "Guardar mi tarjeta", "Enregistrer ma carte"),

    # Payment-method categories.
    "kLangValue_debitCards_Key": ("Debit cards", "Tarjetas de débito", "Cartes de débit"),
    "kLangValue_creditCards_Key": ("Credit cards", "Tarjetas de crédito", "Cartes de crédit"),
    "kLangValue_debitCreditCards_Key": (
        "Debit and credit cards", "Tarjetas de débito y crédito", "Cartes de débit et de crédit"),

    # Identity document types (list codes).
    "kLangValue_DNI_Key": ("National identity card", "DNI", "Carte nationale d'identité"),
    "kLangValue_CE_Key": ("Foreigner's card", "Carné de extranjería", "Carte de résident étranger"),
    "kLangValue_PASSPORT_Key": ("Passport", "Pasaporte", "Passeport"),
    "kLangValue_RUC_Key": ("Taxpayer number (RUC)", "RUC", "Numéro de contribuable (RUC)"),
    "kLangValue_CC_Key": ("Citizenship card", "Cédula de ciudadanía", "Carte de citoyenneté"),
    "kLangValue_CPF_Key": ("Individual taxpayer number (CPF)", "CPF", "Numéro de contribuable (CPF)"),
    "kLangValue_CNPJ_Key": ("Company taxpayer number (CNPJ)", "CNPJ", "Numéro d'entreprise (CNPJ)"),
    "kLangValue_RUT_Key": ("Tax identification number (RUT)", "RUT", "Numéro d'identification fiscale (RUT)"),
    "kLangValue_NIT_Key": ("Tax identification number (NIT)", "NIT", "Numéro d'identification fiscale (NIT)"),
    "kLangValue_OTHER_Key": ("Other document", "Otro documento", "Autre document"),

    # Installment rows: arguments 1 = number of payments, 2 = currency, 3 = amount of each payment.
    # Key pieces: count ("1", "1More"), amount given ("Yes", "No"), variant (no flag "No",
    # "1" with interest, "0" without interest).
    "kLangFieldInstallmentNumberOccurrences1NoNoItemLabelKey": ("1 payment", "1 pago", "1 paiement"),
    "kLangFieldInstallmentNumberOccurrences1No1ItemLabelKey": (
        "1 payment with interest", "1 pago con intereses", "1 paiement avec intérêts"),
    "kLangFieldInstallmentNumberOccurrences1No0ItemLabelKey": (
        "1 payment without interest", "1 pago sin intereses", "1 paiement sans intérêts"),
    "kLangFieldInstallmentNumberOccurrences1YesNoItemLabelKey": (
        "1 payment of %3$@ %2$@", "1 pago de %3$@ %2$@", "1 paiement de %3$@ %2$@"),
    "kLangFieldInstallmentNumberOccurrences1Yes1ItemLabelKey": (
        "1 payment of %3$@ %2$@ with interest", "1 pago de %3$@ %2$@ con intereses",
        "1 paiement de %3$@ %2$@ avec intérêts"),
    "kLangFieldInstallmentNumberOccurrences1Yes0ItemLabelKey": (
        "1 payment of %3$@ %2$@ without interest", "1 pago de %3$@ %2$@ sin intereses",
        "1 paiement de %3$@ %2$@ sans intérêts"),
    "kLangFieldInstallmentNumberOccurrences1MoreNoNoItemLabelKey": (
        "%1$d payments", "%1$d pagos", "%1$d paiements"),
    "kLangFieldInstallmentNumberOccurrences1MoreNo1ItemLabelKey": (
        "%1$d payments with interest", "%1$d pagos con intereses", "%1$d paiements avec intérêts"),
    "kLangFieldInstallmentNumberOccurrences1MoreNo0ItemLabelKey": (
        "%1$d payments without interest", "%1$d pagos sin intereses", "%1$d paiements sans intérêts"),
    "kLangFieldInstallmentNumberOccurrences1MoreYesNoItemLabelKey": (
        "%1$d payments of %3$@ %2$@", "%1$d pagos de %3$@ %2$@", "%1$d paiements de %3$@ %2$@"),
    "kLangFieldInstallmentNumberOccurrences1MoreYes1ItemLabelKey": (
        "%1$d payments of %3$@ %2$@ with interest", "%1$d pagos de %3$@ %2$@ con intereses",
        "%1$d paiements de %3$@ %2$@ avec intérêts"),
    "kLangFieldInstallmentNumberOccurrences1MoreYes0ItemLabelKey": (
        "%1$d payments of %3$@ %2$@ without interest", "%1$d pagos de %3$@ %2$@ sin intereses",
        "%1$d paiements de %3$@ %2$@ sans intérêts"),
}

# Error texts shown in the form for a code ("kError_" + code); the form adds the code itself.
ERRORS = {
    "MOB_001": ("Invalid public key", "Clave pública no válida", "Clé publique invalide"),
    "MOB_002": ("The payment library is not initialized", "La biblioteca de pago no está inicializada",
                "La bibliothèque de paiement n'est pas initialisée"),
    "MOB_003": ("Invalid payment data", "Datos de pago no válidos", "Données de paiement invalides"),
    "MOB_004": ("Unsupported payment data version", "Versión de los datos de pago no admitida",
                "Version des données de paiement non prise en charge"),
    "MOB_005": ("Unable to reach the payment server", "No se puede contactar con el servidor de pago",
                "Impossible de joindre le serveur de paiement"),
    "MOB_006": ("No network connection", "Sin conexión de red", "Pas de connexion réseau"),
    "MOB_007": ("Unexpected answer from the payment server", "Respuesta inesperada del servidor de pago",
                "Réponse inattendue du serveur de paiement"),
    "MOB_008": ("Payment refused", "Pago rechazado", "Paiement refusé"),
    "MOB_009": ("Payment cancelled", "Pago cancelado", "Paiement annulé"),
    "MOB_010": ("The payment server did not answer in time", "El servidor de pago no respondió a tiempo",
                "Le serveur de paiement n'a pas répondu à temps"),
    "MOB_011": ("Unknown API server name", "Nombre de servidor API desconocido", "Nom de serveur API inconnu"),
    "MOB_012": ("Unknown order status", "Estado del pedido desconocido", "Statut de commande inconnu"),
    "MOB_999": ("Unexpected error", "Error inesperado", "Erreur inattendue"),
    "PSP_001": ("Invalid payment request", "Solicitud de pago no válida", "Demande de paiement invalide"),
    "PSP_002": ("A field has an invalid value", "Un campo tiene un valor no válido",
                "Un champ contient une valeur invalide"),
    "PSP_003": ("Invalid amount", "Importe no válido", "Montant invalide"),
    "PSP_004": ("Invalid currency", "Moneda no válida", "Devise invalide"),
    "PSP_010": ("Invalid card number", "Número de tarjeta no válido", "Numéro de carte invalide"),
    "PSP_011": ("Invalid expiry date", "Fecha de caducidad no válida", "Date d'expiration invalide"),
    "PSP_012": ("Invalid security code", "Código de seguridad no válido", "Cryptogramme visuel invalide"),
    "PSP_020": ("The card has expired", "La tarjeta ha caducado", "La carte a expiré"),
    "PSP_021": ("The card is blocked", "La tarjeta está bloqueada", "La carte est bloquée"),
    "PSP_030": ("Insufficient funds", "Fondos insuficientes", "Provision insuffisante"),
    "PSP_031": ("Amount limit exceeded", "Límite de importe superado", "Plafond de montant dépassé"),
    "PSP_040": ("3-D Secure authentication failed", "Falló la autenticación 3-D Secure",
                "L'authentification 3-D Secure a échoué"),
    "PSP_099": ("Too many attempts", "Demasiados intentos", "Trop de tentatives"),
    "PSP_100": ("The merchant account is not active", "La cuenta del comercio no está activa",
                "Le compte du marchand n'est pas actif"),
    "PSP_108": ("The payment form has expired", "El formulario de pago ha caducado",
                "Le formulaire de paiement a expiré"),
    "PSP_113": ("This payment has already been submitted", "Este pago ya se ha enviado",
                "Ce paiement a déjà été soumis"),
    "PSP_500": ("The payment server is temporarily unavailable",
                "El servidor de pago no está disponible temporalmente",
                "Le serveur de paiement est temporairement indisponible"),
    "PSP_610": ("This card is not supported", "Esta tarjeta no es compatible", "Cette carte n'est pas prise en charge"),
}

LANGUAGES = ("en", "es", "fr")


def write(path, table):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(table, out, ensure_ascii=False, indent=2, sort_keys=True)
        out.write("\n")


def area_texts():
    """TEXTS of every texts_<area>.py beside this script, merged with the common ones."""
    merged = dict(TEXTS)
    for path in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "texts_*.py"))):
        module_location = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(module_location)
        module_location.loader.exec_module(module)
        for key, values in module.TEXTS.items():
            if key in merged:
                sys.exit(f"{os.path.basename(path)}: key {key} is defined twice")
            if len(values) != len(LANGUAGES):
                sys.exit(f"{os.path.basename(path)}: key {key} needs {len(LANGUAGES)} texts")
            merged[key] = values
    return merged


def main():
    all_texts = area_texts()
    bundle = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "resources", "VemoPaymentSDK.bundle")
    strings = os.path.join(bundle, "Strings")
    os.makedirs(strings, exist_ok=True)
    for index, lang in enumerate(LANGUAGES):
        texts = {key: values[index] for key, values in all_texts.items()}
        errors = {"kError_" + code: values[index] for code, values in ERRORS.items()}
        for table in (texts, errors):
            for key, text in table.items():
                if not text:
                    sys.exit(f"missing {lang} text for {key}")
        write(os.path.join(strings, f"{lang}_Localizable.json"), texts)
        write(os.path.join(strings, f"error_{lang}_Localizable.json"), errors)


if __name__ == "__main__":
    main()
