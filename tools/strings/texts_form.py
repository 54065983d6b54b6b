"""Texts of the payment form screen."""

# key: (en, es, fr)
TEXTS = {
    # Busy text of a payment whose amount cannot be written (no currency, or not a whole number).
    "kLangPaymentInProcessKey": ("Payment in progress…", "Pago en curso…", "Paiement en cours…"),
}
