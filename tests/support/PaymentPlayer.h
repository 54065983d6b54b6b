#pragma once
// Plays the user on the library's payment form through the UI stand-in's driver, for the demo and
// the flow tests: types the card number key by key and confirms it with the keyboard bar's Done,
// picks the expiry date on the expiry keyboard, types the security code, chooses a co-badged
// brand, taps Pay or quits. Each step reports one readable line to `log` (never a card number:
// numbers are shown masked). Every action returns whether it could be done as a user would do it
// (the control exists, is reachable and enabled, and the field shows what was typed).
// The player runs only the main queue (`drain`), never the clock: field idle timers, server
// answers and animations are the caller's to wait for.
// Main thread only; the form is looked up on the key window's presentation chain at each call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/Driver.h"

#include "platform/foundation/Any.h"

namespace vemo {
class PaymentFormViewController;
class PaymentSelectorViewController;
class TestCardFormViewController;
}

namespace vemo::test {

class PaymentPlayer {
public:
    using Log = std::function<void(const std::string& line)>;
    explicit PaymentPlayer(plat::Driver& driver, Log log = {});

    // The payment form on top of the key window's presentation chain, or null.
    PaymentFormViewController* form() const;

    // Types `number` one digit at a time into the card-number field (logging each change of the
    // detected brands), then taps Done so the form accepts it and shows the card's fields.
    bool typeCardNumber(const std::string& number);
    // Opens the expiry keyboard and picks `month` (1-12), then the row of `year` (four digits).
    bool chooseExpiry(int month, int year);
    // Types the security code one digit at a time and taps Done.
    bool typeSecurityCode(const std::string& code);
    bool tapPay();
    // Taps the form's quit button.
    bool quit();

    // The brand the form accepted for the number ("DEFAULT" while none).
    std::string detectedBrand() const;
    // The brands detected for the digits typed so far, in the order the form lights them.
    std::vector<std::string> detectedBrands() const;
    // The brands the co-badged choice offers (opens and closes nothing; empty when not offered).
    std::vector<std::string> offeredBrands() const;
    // Opens the co-badged choice and picks `brand`.
    bool chooseBrand(const std::string& brand);

    // The message banner's text, when one is shown.
    std::optional<std::string> message() const;
    // Whether the text field of that DNA field name shows an error.
    bool fieldInError(const std::string& fieldName) const;
    // The accessibility identifiers of the form's text fields, top to bottom: the DNA field name,
    // "Card Number Field" and "CVV Field" for the card number and the security code.
    std::vector<std::string> fieldNames() const;

    // --- payment-method selector ----------------------------------------------------------------
    // The selector on the key window's presentation chain, or null.
    PaymentSelectorViewController* selector() const;
    // Taps the tile of the category of that name.
    bool chooseCategory(const std::string& name);
    // Taps the tile of the `index`-th saved card.
    bool chooseSavedCard(size_t index);
    // Taps the selector's cancel button and confirms in the alert.
    bool quitSelector();

    // --- test mode --------------------------------------------------------------------------------
    // The test-card form on the key window's presentation chain, or null.
    TestCardFormViewController* testCardForm() const;
    // Taps the form's test-card button.
    bool openTestCards();
    // On the test-card form: taps the brand's tile, then the `row`-th card of its list (the file's
    // order); the form fills the card form with it.
    bool chooseTestCard(const std::string& brand, size_t row);

    // --- 3-D Secure -------------------------------------------------------------------------------
    // Whether the form shows the 3-D Secure page.
    bool authenticationShown() const;
    // Delivers the page's "authenticationSuccess" message with `result` (the result the access
    // control server issued for the challenge) as the page's main frame would.
    bool passAuthentication(const plat::Any& result);

private:
    void say(const std::string& line) const;
    // The first screen of that type on the presentation chain, or null.
    template <class Screen> Screen* onChain() const;
    // Finds the button with that accessibility identifier and taps it; false when it is missing or
    // not enabled.
    bool tapButton(const std::string& identifier);
    bool typeDigits(const std::string& identifier, const std::string& digits, bool masked);
    bool tapDone(plat::ui::TextField& field);
    plat::Driver& driver_;
    Log log_;
};

}  // namespace vemo::test
