/*
 * Drives the payment form through a user's steps until it stands in a state worth a picture, one
 * function per scene in a fixed table. A scene edits a JSON fixture into a payment description,
 * starts the stage with it and with the outcomes the simulator is to give, then types and taps
 * through the stage's player and driver. Each helper checks that its step took effect and settles
 * the stage before the next, since most fields appear only once a card number is accepted. The
 * first failed step writes its reason through the error pointer and ends the scene with false.
 * Scenes share nothing here except what the stage and its simulator keep, which is why two of them
 * reset the simulator first.
 */
#include "tools/pictures/PictureScenes.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/foundation/Json.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/HelperView.h"
#include "sdk/View/LoadingView.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/PANRendererTestAccess.h"
#include "tools/pictures/PictureStage.h"

namespace vemo::pictures {
namespace {

using plat::ui::Button;
using plat::ui::TextField;
using plat::ui::View;

// Test cards only: a Visa test card, one of both CB and Visa, and a Maestro one (the longest number).
constexpr const char* kTestCard = "4970100000000014";
// All three numbers pass the Luhn check. Here the digits, every second one doubled from the right,
// add up to 8+9+5+0+2+2+2+2 = 30, a multiple of ten.
constexpr const char* kCoBadgedTestCard = "4970120000000012";
// Used both ways: accepted when the card form stands alone (longNumber), refused once the credit
// cards were chosen (refusedBrand). Its Luhn sum is 40.
constexpr const char* kMaestroTestCard = "6759120000000000018";

// Returns false in every case, so a step can report and leave in one statement: return fail(error,
// ...). A null error pointer drops the reason but still fails the step.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// --- payment descriptions: the fixtures of tests/fixtures/dna, edited ---------------------------

plat::Dict fixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto value = plat::parseJson(text.str());
    // A file that is absent, does not parse or holds something other than an object gives an empty
    // Dict with no message, so a wrong fixture name surfaces only in the later steps.
    return value && value->asDict() ? *value->asDict() : plat::Dict{};
}

// Gives a reference into the dictionary itself, so writing through it edits the description in
// place. A missing key, or one holding anything but a dictionary, is replaced by an empty
// dictionary first: call it only where creating the entry is acceptable.
plat::Dict& member(plat::Dict& dict, const std::string& key) {
    if (!dict[key].asDict()) dict[key] = plat::Any(plat::Dict{});
    return *dict[key].asDict();
}

// Takes the dictionary by value so that callers can move theirs in. If it cannot be written as
// JSON the result is an empty string, not an error.
std::string text(plat::Dict dna) { return plat::writeJsonString(plat::Any(std::move(dna))).value_or(""); }

// The shop with saved cards and card categories: the selector first.
std::string shopWithSavedCards() { return text(fixture("five-cards.json")); }

// The same shop's card form alone, its identity-document list and installments shown (each card's
// installments as the server writes them: count, amount, interest flag).
std::string shopCardForm() {
    plat::Dict dna = fixture("five-cards.json");
    // Without saved cards and categories there is nothing to select first, so the card form opens
    // directly. The scenes that type a number straight after start depend on this.
    dna.erase("tokens");
    dna.erase("categories");
    for (auto& [name, card] : member(dna, "cards")) {
        if (!card.asDict()) continue;
        plat::Dict& fields = member(*card.asDict(), "fields");
        // Only the DEFAULT card has its identity-document list unhidden; member creates the entry
        // if the fixture has none there.
        if (name == "DEFAULT") member(fields, "identityDocumentType")["hidden"] = plat::Any(false);
        // Checked before member is called, which would otherwise add an installments field to
        // cards that have none.
        if (!fields.count("installmentNumber")) continue;
        plat::Dict& installments = member(fields, "installmentNumber");
        installments["hidden"] = plat::Any(false);
        // The plans agree on the total: 3 x 83330 and 6 x 41665 both make 249990. The plan of 12 x
        // 20833 makes 249996 and is the one with the interest flag set. Change the amounts
        // together to keep the picture believable.
        installments["values"] = plat::Any(plat::Dict{{"-1", plat::Any(":::")},
                                                      {"3", plat::Any("3:83330:0::")},
                                                      {"6", plat::Any("6:41665:0::")},
                                                      {"12", plat::Any("12:20833:1::")}});
    }
    return text(std::move(dna));
}

// The shop's first saved card forced: its form opens at once.
std::string shopForcedSavedCard() {
    plat::Dict dna = fixture("five-cards.json");
    // Adds the flag beside the tokens already in the fixture; the saved cards themselves stay as
    // they are.
    member(dna, "tokens")["forced"] = plat::Any(true);
    return text(std::move(dna));
}

// A test-mode shop taking CB and Visa.
std::string testModeShop() { return text(fixture("cobadged.json")); }

// --- the user's steps -------------------------------------------------------------------------------

bool shows(PictureStage& stage, const std::string& field) {
    // Asks the player for the names afresh at each call, so it can serve as a waitFor condition
    // while the form is still adding fields.
    for (const auto& name : stage.player().fieldNames())
        if (name == field) return true;
    return false;
}

// Types the number and waits for the card's other fields.
bool acceptNumber(PictureStage& stage, const std::string& number, std::string* error) {
    // The expiry field is the sign of acceptance, as it appears only after a number the form
    // takes. A scene that wants a refusal must type the number directly, or it would wait here in
    // vain.
    if (!stage.player().typeCardNumber(number)) return fail(error, "the card-number field took no input");
    if (!stage.waitFor([&] { return shows(stage, "expiryDate"); }))
        return fail(error, "the form did not accept the number");
    stage.settle();
    return true;
}

// Taps the keyboard bar's Close: the field stops editing and no other field starts.
void closeKeyboard(PictureStage& stage) {
    // Works on whatever field is being edited and taps the first item of its bar, so Close has to
    // stay first there. With no field editing, no toolbar or an empty one, it taps nothing and
    // only settles.
    auto* editing = plat::ui::Responder::current();
    auto* bar = editing ? dynamic_cast<plat::ui::Toolbar*>(editing->inputAccessoryView().get()) : nullptr;
    if (bar && !bar->items().empty()) stage.driver().tapBarButton(*bar->items().front());
    stage.settle();
}

// Null when the form shows no expiry field yet or when the field's input view is of another type;
// callers check before use. The field keeps the keyboard, the caller does not own it.
ExpiryDateKeyboard* expiryKeyboard(PictureStage& stage) {
    auto* field = stage.driver().findAs<TextField>("expiryDate");
    return field ? dynamic_cast<ExpiryDateKeyboard*>(field->inputView().get()) : nullptr;
}

// Number, expiry (December, three years on) and security code; no field left editing.
bool fillCard(PictureStage& stage, const std::string& number, std::string* error) {
    if (!acceptNumber(stage, number, error)) return false;
    auto* keyboard = expiryKeyboard(stage);
    // The size check keeps index 3 valid below. With a list starting at 2030, entry 3 is 2033, so
    // the chosen date stays in the future without a fixed year in the code.
    if (!keyboard || keyboard->yearsList().size() < 4) return fail(error, "no expiry keyboard");
    if (!stage.player().chooseExpiry(12, std::stoi(keyboard->yearsList()[3])))
        return fail(error, "the expiry could not be chosen");
    if (!stage.player().typeSecurityCode("123")) return fail(error, "the security-code field took no input");
    // Typing the code leaves its field editing; closing here lets the caller picture the form, or
    // tap Pay, without a keyboard over it.
    closeKeyboard(stage);
    return true;
}

// Accepts a null button, so callers pass the result of a lookup unchecked and a failed lookup
// reads as "cannot tap" followed by what was looked for.
bool tap(PictureStage& stage, Button* button, const std::string& what, std::string* error) {
    if (!button || !stage.driver().tap(*button)) return fail(error, "cannot tap " + what);
    stage.settle();
    return true;
}

// Null until the payment form exists. The scenes use it to reach the brand button, the help button
// and the logo through the test access.
PANRenderer* cardNumber(PictureStage& stage) {
    auto* form = stage.player().form();
    return form ? form->panRender().get() : nullptr;
}

// The button next to a text field that opens its list, or its help.
Button* buttonBeside(PictureStage& stage, const std::string& fieldId, const std::function<bool(Button&)>& which) {
    // Climbs from the field's parent outwards and looks only at the direct children of each
    // ancestor, so the match closest to the field wins. A button nested deeper in a sibling is not
    // found.
    auto* field = stage.driver().findAs<TextField>(fieldId);
    for (View* around = field ? field->superview() : nullptr; around; around = around->superview())
        for (const auto& sub : around->subviews())
            if (auto* button = dynamic_cast<Button*>(sub.get()); button && !button->isHidden() && which(*button))
                return button;
    return nullptr;
}

bool openList(PictureStage& stage, const std::string& fieldId, std::string* error) {
    if (!shows(stage, fieldId)) return fail(error, "the form shows no " + fieldId + " field");
    auto* field = stage.driver().findAs<TextField>(fieldId);
    // The opener is looked up by tag inside the text field. A missing one, or a view that is not a
    // button, becomes null and is reported by tap.
    auto* opener = field ? dynamic_cast<Button*>(field->viewWithTag(DropDownRenderer::kDropDownTag)) : nullptr;
    if (!tap(stage, opener, "the " + fieldId + " field", error)) return false;
    // The tap being taken does not prove that a list came up, so the visible list is asked for as
    // well.
    if (!DropDownZQ::visibleDropDown()) return fail(error, "the " + fieldId + " list did not open");
    return true;
}

// Opens the field's list and picks its `row`-th entry, which the field then shows.
bool chooseFromList(PictureStage& stage, const std::string& fieldId, int row, std::string* error) {
    if (!openList(stage, fieldId, error)) return false;
    // Fetched again after openList has checked it, and held in a local so that the list can be
    // used for the selection below.
    auto list = DropDownZQ::visibleDropDown();
    if (!stage.driver().selectRow(parts(*list).tableView(), plat::ui::IndexPath::make(row, 0)))
        return fail(error, "cannot choose in the " + fieldId + " list");
    stage.settle();
    auto* field = stage.driver().findAs<TextField>(fieldId);
    // Selecting a row can succeed without the field taking the value, so what counts is the text
    // the field ends up with.
    if (!field || field->textOrEmpty().empty()) return fail(error, "the " + fieldId + " field shows no choice");
    closeKeyboard(stage);
    return true;
}

// The card as fillCard leaves it, with a holder's name, a document type and a single payment chosen.
bool fillWholeForm(PictureStage& stage, const std::string& number, std::string* error) {
    // Has to come first: the holder, document and installment fields are filled after the number
    // has been accepted.
    if (!fillCard(stage, number, error)) return false;
    auto* holder = stage.driver().findAs<TextField>("cardHolderName");
    if (!holder || !stage.driver().tapTextField(*holder)) return fail(error, "cannot tap the holder field");
    // A formatting field refuses each edit and sets the formatted text itself: what counts is what it shows.
    stage.driver().type(*holder, "Jane Doe");
    if (holder->textOrEmpty().empty()) return fail(error, "the holder field took no input");
    closeKeyboard(stage);
    // The && stops at the first list that fails, so the message in error is the one for that list.
    return chooseFromList(stage, "identityDocumentType", 1, error) &&
           chooseFromList(stage, "installmentNumber", 1, error);
}

// Depth-first search for the first web view that has a native view and is not hidden itself. The
// hidden state of its ancestors is not looked at.
plat::web::WebView* shownWebView(View& view) {
    if (auto* web = dynamic_cast<plat::web::WebView*>(&view); web && web->nativeView() && !web->isHidden()) return web;
    for (const auto& sub : view.subviews())
        if (auto* found = shownWebView(*sub)) return found;
    return nullptr;
}

// Whether the page is drawn in the web view's place: more than a few colours there.
bool pageDrawn(PictureStage& stage, plat::web::WebView& web) {
    // The place is in window coordinates and the capture covers the whole window, so the same x
    // and y index both. Either one missing counts as not drawn yet, and the caller asks again.
    const auto place = plat::display::Display::drawnRect(web);
    const auto pixels = plat::display::capture(stage.window());
    if (!place || !pixels) return false;
    std::set<uint32_t> colours;
    // Samples every third position both ways, at most 100 x 100 reads for a place of 300 by 300.
    // The colour count is tested between rows, so a drawn page ends the scan early and only a
    // plain one is read to the end.
    for (int y = int(place->minY()); y < int(place->maxY()) && colours.size() <= 8; y += 3)
        for (int x = int(place->minX()); x < int(place->maxX()); x += 3) {
            const auto c = pixels->at(x, y);
            // Packs the three channels, scaled from 0..1 to 0..255, into one integer the set can
            // compare: pure red becomes 0xFF0000. Alpha is left out.
            colours.insert(uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255));
        }
    // Nine different colours are needed. A blank page gives one, and a flat background with a
    // simple shape stays below the limit.
    return colours.size() > 8;
}

// --- the scenes ----------------------------------------------------------------------------------------

bool cardForm(PictureStage& stage, std::string* error) { return stage.start(shopCardForm(), {}, error); }

// Pay is never tapped, so no simulator outcome is handed to start.
bool cardFormFilled(PictureStage& stage, std::string* error) {
    return stage.start(shopCardForm(), {}, error) && fillWholeForm(stage, kTestCard, error);
}

bool brandChoice(PictureStage& stage, std::string* error) {
    if (!stage.start(testModeShop(), {}, error) || !acceptNumber(stage, kCoBadgedTestCard, error)) return false;
    auto* pan = cardNumber(stage);
    // The button is reached through the test access; with no form the pointer is null and tap
    // fails with the message given here.
    if (!tap(stage, pan ? PANRendererTestAccess(*pan).btnBrandSelection().get() : nullptr, "the brand choice", error))
        return false;
    return DropDownZQ::visibleDropDown() ? true : fail(error, "the brand list did not open");
}

bool expiryKeyboardOpen(PictureStage& stage, std::string* error) {
    if (!stage.start(shopCardForm(), {}, error) || !acceptNumber(stage, kTestCard, error)) return false;
    auto* field = stage.driver().findAs<TextField>("expiryDate");
    if (!field || !stage.driver().tapTextField(*field)) return fail(error, "cannot tap the expiry field");
    stage.settle();
    // The tap may be taken without editing starting, and without editing there is no keyboard to
    // picture, hence the check on the current responder.
    return plat::ui::Responder::current() == field ? true : fail(error, "the expiry field is not editing");
}

bool longNumber(PictureStage& stage, std::string* error) {
    if (!stage.start(shopCardForm(), {}, error) || !acceptNumber(stage, kMaestroTestCard, error)) return false;
    closeKeyboard(stage);
    return true;
}

// The shop's "Credit cards" chosen on the selector, then a Maestro number (a debit card): refused.
bool refusedBrand(PictureStage& stage, std::string* error) {
    if (!stage.start(shopWithSavedCards(), {}, error)) return false;
    if (!stage.player().chooseCategory("creditCards")) return fail(error, "cannot choose the credit cards");
    // Choosing a category opens the form later, so its fields must not be touched before it
    // exists.
    if (!stage.waitFor([&] { return stage.player().form() != nullptr; })) return fail(error, "no card form");
    stage.settle();
    // Typed directly and not through acceptNumber, because a refused number brings up no expiry
    // field to wait for.
    if (!stage.player().typeCardNumber(kMaestroTestCard)) return fail(error, "the card-number field took no input");
    closeKeyboard(stage);
    return true;
}

// The refused brand's logo given the keyboard's focus as Tab gives it: its focus ring drawn above
// the refusal.
bool refusedBrandLogoFocused(PictureStage& stage, std::string* error) {
    if (!refusedBrand(stage, error)) return false;
    auto* pan = cardNumber(stage);
    View* logo = pan ? PANRendererTestAccess(*pan).activeCardLogo().get() : nullptr;
    if (!logo) return fail(error, "no brand logo");
    auto& window = stage.window();
    // Moves the focus one view at a time until it lands on the logo. The limit of 40 moves ends
    // the loop if the focus circles without meeting it, and a move that is not possible ends it
    // too.
    for (int i = 0; i < 40 && plat::display::Display::keyboardFocus(window) != logo; ++i)
        if (!plat::display::Display::moveKeyboardFocus(window, true)) break;
    stage.settle();
    // The loop can end in three ways, so the focus is compared once more, after settling, to tell
    // success from the others.
    return plat::display::Display::keyboardFocus(window) == logo ? true
                                                                 : fail(error, "the keyboard never reached the logo");
}

// The security code left with a wrong code, then the expiry edited: its keyboard up under the row
// that shows the security code's error.
bool expiryKeyboardWithError(PictureStage& stage, std::string* error) {
    if (!stage.start(shopCardForm(), {}, error) || !acceptNumber(stage, kTestCard, error)) return false;
    auto* code = stage.driver().findAs<TextField>(AccessibilityIdentifiersConstant::cvvField);
    if (!code || !stage.driver().tapTextField(*code)) return fail(error, "cannot tap the security code");
    // One digit is too short for a security code. The error shows once the field is left, so the
    // keyboard is closed before the check, and the check comes before the expiry field takes over
    // the editing.
    stage.driver().type(*code, "1");
    closeKeyboard(stage);
    if (!stage.player().fieldInError(AccessibilityIdentifiersConstant::cvvField))
        return fail(error, "the security code shows no error");
    auto* field = stage.driver().findAs<TextField>("expiryDate");
    if (!field || !stage.driver().tapTextField(*field)) return fail(error, "cannot tap the expiry field");
    stage.settle();
    return plat::ui::Responder::current() == field ? true : fail(error, "the expiry field is not editing");
}

// The list is left open on purpose, so this stops at openList where chooseFromList would go on to
// pick a row and close it.
bool listOpen(PictureStage& stage, std::string* error) {
    return stage.start(shopCardForm(), {}, error) && acceptNumber(stage, kTestCard, error) &&
           openList(stage, "identityDocumentType", error);
}

bool installmentsOpen(PictureStage& stage, std::string* error) {
    return stage.start(shopCardForm(), {}, error) && acceptNumber(stage, kTestCard, error) &&
           openList(stage, "installmentNumber", error);
}

bool savedCard(PictureStage& stage, std::string* error) {
    // Nothing is typed or tapped: the forced card has to bring its form up by the time start
    // returns, as no wait follows.
    if (!stage.start(shopForcedSavedCard(), {}, error)) return false;
    return stage.player().form() ? true : fail(error, "no saved-card form");
}

bool selector(PictureStage& stage, std::string* error) {
    if (!stage.start(shopWithSavedCards(), {}, error)) return false;
    return stage.player().selector() ? true : fail(error, "no selector");
}

bool testCards(PictureStage& stage, std::string* error) {
    if (!stage.start(testModeShop(), {}, error)) return false;
    if (!stage.player().openTestCards()) return fail(error, "no test-card form");
    stage.settle();
    // The tile exists only on the test-card form, so that form is opened and settled first.
    return tap(stage, stage.driver().findAs<Button>(AccessibilityIdentifiersConstant::brandButtonId("VISA")),
               "the VISA tile", error);
}

bool errorBanner(PictureStage& stage, std::string* error) {
    // The refusal is queued at start and takes effect only when Pay is tapped, so the card can be
    // filled in normally before it.
    if (!stage.start(shopCardForm(), {sim::SimOutcome::refused("PSP_610", "This card is not supported")}, error) ||
        !fillCard(stage, kTestCard, error))
        return false;
    if (!stage.player().tapPay()) return fail(error, "the pay button did not take the tap");
    // The banner arrives with the simulator's answer, some time after the tap, so it is waited for
    // and then left to settle before the picture.
    if (!stage.waitFor([&] { return stage.player().message().has_value(); })) return fail(error, "no banner");
    stage.settle();
    return true;
}

bool busy(PictureStage& stage, std::string* error) {
    // Must precede start: a stall that was already released would let this payment finish and take
    // the overlay away.
    stage.studio().simulator().holdStalls();  // the stall of an earlier picture was released
    if (!stage.start(shopCardForm(), {sim::SimOutcome::stall()}, error) || !fillCard(stage, kTestCard, error))
        return false;
    if (!stage.player().tapPay()) return fail(error, "the pay button did not take the tap");
    if (!stage.waitFor([&] { return shownIn<LoadingView>(stage.window()) != nullptr; }))
        return fail(error, "no busy overlay");
    stage.settle();
    // Looked for a second time because settling gives the payment time to end, and the overlay
    // would then be gone from the picture.
    return shownIn<LoadingView>(stage.window()) ? true : fail(error, "the payment ended under the overlay");
}

bool brandHelp(PictureStage& stage, std::string* error) {
    if (!stage.start(testModeShop(), {}, error) || !acceptNumber(stage, kCoBadgedTestCard, error)) return false;
    auto* pan = cardNumber(stage);
    if (!tap(stage, pan ? PANRendererTestAccess(*pan).btnHelpExtension().get() : nullptr, "the brand help", error))
        return false;
    return shownIn<HelperView>(stage.window()) ? true : fail(error, "no help dialog");
}

bool securityCodeHelp(PictureStage& stage, std::string* error) {
    if (!stage.start(shopCardForm(), {}, error) || !acceptNumber(stage, kTestCard, error)) return false;
    // The help button is recognised by its title alone, "?", and the search outwards from the
    // security-code field makes the nearest one win.
    Button* help = buttonBeside(stage, AccessibilityIdentifiersConstant::cvvField,
                                [](Button& button) { return button.currentTitle() == "?"; });
    if (!tap(stage, help, "the security-code help", error)) return false;
    return shownIn<HelperView>(stage.window()) ? true : fail(error, "no help dialog");
}

// Whether the simulator's access control server was asked for its challenge page.
bool challengeRequested(PictureStage& stage) {
    // Reads the whole request log, so it answers for this scene only if the log was cleared at its
    // start.
    for (const auto& request : stage.studio().simulator().requests())
        if (request.path == "/acs/challenge") return true;
    return false;
}

bool threeDSecure(PictureStage& stage, std::string* error) {
    // A challenge request logged by an earlier picture would otherwise satisfy the wait below at
    // once.
    stage.studio().simulator().clearRequests();
    if (!stage.start(shopCardForm(), {sim::SimOutcome::authentication()}, error) || !fillCard(stage, kTestCard, error))
        return false;
    if (!stage.player().tapPay()) return fail(error, "the pay button did not take the tap");
    // Waiting on either event avoids sitting out the full limit when the payment ends without a
    // challenge; the second test of ended() then turns that case into a failure.
    if (!stage.waitFor([&] { return stage.player().authenticationShown() || stage.ended(); }, 30) || stage.ended())
        return fail(error, "no 3-D Secure page");
    if (!stage.waitFor([&] { return challengeRequested(stage); }, 30))
        return fail(error, "the bank's page was never asked for");
    auto* web = shownWebView(stage.window());
    // Read back after each new frame only, once the page is no longer waiting for the bank (the
    // progress notice over it gone).
    unsigned long long frames = 0;
    const auto drawn = [&] {
        // Capturing the window and counting colours is costly, so a frame already looked at is
        // skipped. The frame is marked as seen even while the notice is up, so the page is judged
        // only on a frame drawn after that.
        const auto now = plat::display::Display::framesDrawn(stage.window());
        if (now == frames) return false;
        frames = now;
        auto* form = stage.player().form();
        if (!form || form->authenticationPanel().notice().isShown()) return false;
        return pageDrawn(stage, *web);
    };
    // The null test comes before the wait, which makes it fine for the condition above to
    // dereference web.
    if (!web || !stage.waitFor(drawn, 30)) return fail(error, "the page is not drawn");
    return true;
}

// Each row gives the name, a description, a flag set only for the scene that needs the real web
// engine, and the function that sets the scene up. The name goes into the picture's file name, so
// it must stay unique or two scenes would share a file.
constexpr PictureScene kScenes[] = {
    {"card-form", "the card form as it opens: the card-number field editing, with the brands' logos", false, cardForm},
    {"card-form-filled",
     "the card form filled with a test card: number, expiry, security code, the holder's name, a document type and "
     "a single payment",
     false, cardFormFilled},
    {"brand-choice", "a co-badged test card (CB and VISA): the brand list open under the number", false, brandChoice},
    {"expiry-keyboard", "the expiry keyboard open: twelve month keys and the years", false, expiryKeyboardOpen},
    {"expiry-keyboard-error", "the expiry keyboard open under the row whose security code shows its error", false,
     expiryKeyboardWithError},
    {"long-number", "a Maestro test card's 19 digits accepted, beside its logo", false, longNumber},
    {"refused-brand", "\"Credit cards\" chosen, then a Maestro number: refused, the card's other fields not shown",
     false, refusedBrand},
    {"refused-brand-focus", "the refused brand's logo with the keyboard's focus ring, above the refusal", false,
     refusedBrandLogoFocused},
    {"list-open", "a drop-down list open: the identity-document types", false, listOpen},
    {"installments-open", "the installments list open: single payment, 3, 6 and 12 payments", false, installmentsOpen},
    {"saved-card", "the form of a saved card (masked number, expiry, security code)", false, savedCard},
    {"selector", "the payment-method selector: saved cards and card categories", false, selector},
    {"test-cards", "the test-card form of test mode: brand tiles, VISA's test cards listed", false, testCards},
    {"error-banner", "the card form after a refusal: the error banner under Pay", false, errorBanner},
    {"busy", "the busy overlay while the payment is sent", false, busy},
    {"help-brand", "the help dialog of the brand choice", false, brandHelp},
    {"help-security-code", "the help dialog of the security code", false, securityCodeHelp},
    {"three-d-secure", "the bank's 3-D Secure challenge page (real web engine) over the form", true, threeDSecure},
};

}  // namespace

// The span points at the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const PictureScene> pictureScenes() { return kScenes; }

// Built once, on the first call, and never destroyed before the program ends, so the reference
// stays valid for callers. These words become part of the file names.
const std::vector<std::string>& pictureSizes() {
    static const std::vector<std::string> sizes{"small", "phone", "tablet"};
    return sizes;
}

const std::vector<std::string>& pictureLanguages() {
    static const std::vector<std::string> languages{"en", "es", "fr"};
    return languages;
}

// Scene "card-form" at size "phone" in language "es" gives "card-form-phone-es.png". The result is
// a bare file name without a directory.
std::string pictureFileName(const PictureScene& scene, const PictureFormat& format) {
    return std::string(scene.name) + "-" + format.size + "-" + format.language + ".png";
}

}  // namespace vemo::pictures
