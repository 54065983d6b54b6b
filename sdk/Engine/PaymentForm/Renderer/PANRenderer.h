#pragma once
// The card-number field of the card form. On every keystroke it masks the number with the
// preferred brand's digit groups, detects the brands from the BIN-range tree (built once, when the
// field is made), lights the accepted brands' logos and keeps the number in the payment data
// without spaces. At the end of editing a valid number is accepted (display FORM: the logo rows
// hide, the active brand's logo shows in the field, the co-brand choice may be offered) and its
// brand is reported to the card-form generator (`BrandIdentificationDelegate`), which answers with
// the brand's card-number rules (DidPanValidationRulesShouldBeUpdated); any edit, or an invalid
// number, goes back to typing (display PAN) and withdraws the brand (the delegate hears nullopt).
// A brand the merchant does not take shows "kLangCardNotSupportedByMerchantKey" under the number;
// one outside the payment-method category chosen before the form is moreover refused: neither
// bound nor reported, so no fields are built for it and it cannot be paid (PANBrandAcceptance).
// In test mode the numbers of the test-card file are valid whatever the rules say.
//
// Rules: the field works on its own copy of the card-number field and of its rules, so nothing it
// changes reaches the payment description. At construction the length rules are switched to
// ignore spaces; rules received for a brand replace the length rules. While the number is typed,
// the length rules are those of the brand its digits are detected as (asked of the delegate, the
// construction-time ones where the brand gives none): a digit past that brand's maximum is refused
// and the number is validated as soon as it has that length, so the focus moves on at once and the
// next keys go to the next field. Validity always checks the rules in force.
//
// Scan offer: when scanning is allowed (option, recognizer present, app supports portrait) a strip
// under the field offers a scan each time editing begins; it closes at the fifth counted edit (an
// edit without a letter: insertions, deletions, a paste as one) or when editing ends.
//
// Construction is two-phase (`make`): the object is built, then wired (actions, rules, observers,
// co-brand controls, scan check), so no overridable member runs from a constructor.
// Nothing here writes a card number to the console or to an error event.
// Ownership: the form screen owns the renderer; the renderer owns its views, detectors, binders
// and the co-brand list, and holds its delegate weakly; list callbacks and observers hold it
// weakly. Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"
#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"
#include "sdk/Engine/PaymentForm/Renderer/BrandIdentificationDelegate.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBrandAcceptance.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Model/Brand.h"
#include "sdk/Model/DNA/PaymentMode.h"
#include "sdk/View/HelpButton.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {
struct Notification;
}

namespace vemo {

class DropDownZQ;

class PANRenderer : public TextFieldRenderer {
public:
    enum class EditMode { PAN, FORM };

    static constexpr int kPANRenderTag = 900;
    static constexpr int kDefaultPANMinLength = 10;
    static constexpr int kDefaultPANMaxLength = 19;

    using NameList = std::vector<std::string>;

    static plat::Ref<PANRenderer> make(plat::Ref<Field> field, NameList cardListName, plat::Ref<Binder> binder, int tag,
                                       std::optional<NameList> brandPriorityList,
                                       std::optional<NameList> brandsForActiveCategory,
                                       plat::Ref<Binder> binderForBrand, bool isCardScanEnabled);
    ~PANRenderer() override;

    std::string className() const override { return "PANRenderer"; }

    // --- what the owner sets and reads ---------------------------------------------------------
    // The card-form generator, told of each brand accepted or withdrawn (held weakly).
    void setBrandIdentificationDelegate(plat::Weak<BrandIdentificationDelegate> delegate);
    // Brand names that test-card detection honours once (the test-card form sets them); the next
    // validity check in test mode consumes them (see `isValid`).
    void forceBrands(std::optional<NameList> brandNames) { forceBrandList_ = std::move(brandNames); }
    // The brand the field stands for now (`Brand::kDefaultBrand` before one is detected).
    const BrandEntry& activeCard() const { return activeCard_; }
    // The brands detected for the number shown, in the order offered.
    const std::vector<BrandEntry>& allowedBrandList() const { return allowedBrandList_; }
    // Whether the scan offer is enabled for this field (decided once, when the field is made).
    bool isPayCardIncluded() const { return isPayCardIncluded_; }

    // --- renderer ---------------------------------------------------------------------------
    plat::Ref<plat::ui::View> getView() override;
    // A query that changes state, as the form relies on: in test mode a number at least as long as
    // the minimum that the test-card file knows is valid whatever the rules say, and the check then
    // makes its brands the detected ones and its first the active one, and consumes the brands
    // forced by `forceBrands`.
    bool isValid() override;
    // Also empties the number shown (the form never shows a number it will not send).
    void cleanOnError() override;
    void setActiveDNAMode(PaymentMode mode);
    PaymentMode activeDNAMode() const { return activePaymentMode_; }
    EditMode getMode() const;
    // Whether the field shows a saved card (read-only) rather than taking a number.
    virtual bool showsSavedCard() const { return false; }

    // --- text-field delegate ----------------------------------------------------------------
    bool textFieldShouldBeginEditing(plat::ui::TextField& textField) override;
    bool shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                const std::string& replacement) override;
    // The end of editing checks the number (see `checkNumber`), once: the end of editing that the
    // check itself brings (the form moving the focus on to the card's fields) is not checked again.
    void textFieldDidEndEditing(plat::ui::TextField& textField) override;
    // Return (the bar's Done, a keyboard's Enter, Tab: the field asks for its check before a
    // keyboard move) checks the number at once, as a pause does, and only there: a valid number is
    // accepted and left (the form moves on to the card's fields it builds) without a second check;
    // an invalid one, an empty one too, shows its error and keeps the focus (answering false).
    bool textFieldShouldReturn(plat::ui::TextField& textField) override;

    // --- logos ------------------------------------------------------------------------------
    virtual void loadLogoCards();
    virtual plat::Ref<plat::ui::StackView> loadHorizontalLogoView(const NameList& cardNameList);
    virtual void highlightCardLogo(const std::vector<BrandEntry>& detected);
    BrandEntry getPreferedBrand() const;

    // --- displays ---------------------------------------------------------------------------
    virtual void displayFormMode();
    virtual void displayPANEditMode();

    // --- co-brand choice and help -----------------------------------------------------------
    // A query that changes state: when the choice is allowed and `keepOrder` is false, the detected
    // brands are put in the order of the brand priority list (PANBrandChoice).
    bool isBrandSelectionAllowed(bool keepOrder = false);
    void configureBrandSelection(bool isEnabled);
    void showBrandSelectionView();
    void configureBrandDropDow();
    void selectBrand(size_t index);
    void showHelperView();
    // The field left empty by the person gets its normal looks back (no error), as when nothing
    // ended its editing: the form's test-card list takes the keyboard away before anything is typed.
    void unflagWhenEmpty();

    // --- scan offer -------------------------------------------------------------------------
    virtual void initScanOptionView();
    virtual void closeScanOptionView();
    virtual void selectCardScan();
    virtual void createShadowForScanView();

    const NameList& cardListName() const { return cardListName_; }
    const std::optional<NameList>& brandPriorityList() const { return brandPriorityList_; }

    // Use `make` (or a subclass's own): builds the object without wiring it.
    PANRenderer(plat::Ref<Field> field, NameList cardListName, plat::Ref<Binder> binder, int tag,
                std::optional<NameList> brandPriorityList, std::optional<NameList> brandsForActiveCategory,
                plat::Ref<Binder> binderForBrand);

protected:
    // The state the saved-card field (TokenPANRenderer) builds on.
    const double activeCardLogoSize_ = 38;
    plat::Ref<Binder> binderForBrand_;
    plat::Ref<plat::ui::ImageView> activeCardLogo_;
    plat::Ref<plat::ui::View> renderView_;
    plat::Ref<plat::ui::ConstraintHandle> renderBottomConstraint_;

    // The second phase: actions, rules, observers, co-brand controls, scan check.
    void setUp(bool isCardScanEnabled);

    virtual void updateRulesNotification(const plat::Notification& notification);
    virtual void updateRules(const std::vector<plat::Ref<BaseRule>>& rules);
    virtual void forceBrandUpdateByInstallment(const plat::Notification& notification);
    virtual void verifyForEnableCardScan();

    // Stops observing the notifications registered by `setUp` (and the keyboard's going, observed
    // once the co-brand list waited for it).
    void removeObservers();

private:
    // The end-of-editing check: a valid number is accepted (display FORM), an invalid one shows its
    // error and goes back to typing (display PAN); then the form is asked to move the focus on.
    void checkNumber();
    // A refused edit changes nothing (answers false); a refused paste (more than one character)
    // also says why: the field's own error, at once.
    bool refuseEdit(bool paste);
    bool detectTestCard();
    // Backspace behind a group's space (the separators over `length` units at `location`, the
    // digit before them included): the digit goes, the rest is grouped again and bound, the caret
    // where the digit stood.
    void deleteDigitBeforeSeparator(plat::ui::TextField& textField, size_t location, size_t length);
    void notifyBrandIdentification(const std::optional<BrandEntry>& brand);
    void restoreDefaultLengthRules();
    // The length rules a number of `brand` is typed under: the brand's card-number rules (asked of
    // the delegate) ahead of the construction-time ones; nullopt when no delegate can tell.
    std::optional<std::vector<plat::Ref<BaseRule>>> lengthRulesFor(const BrandEntry& brand) const;
    // Fills the co-brand list's rows (the brand names, in order).
    void setBrandRows(const std::vector<std::string>& rows);
    void syncValidator();
    void replaceRenderBottom(plat::ui::View& anchor, double offset);
    // The number's text area ends before the active brand's logo (and its arrow) while the logo
    // shows, and the accepted number shrinks to show whole there (not below kSmallestNumberSize);
    // while typing, the whole field and the field's own size are the number's again.
    void fitNumberBesideLogo();
    void setUnsupportedBrandError(bool shown);
    bool showsUnsupportedBrandError() const;
    // Whether the field takes the active brand, and the names detection is filtered by.
    PANBrandAcceptance::Verdict verdict() const {
        return PANBrandAcceptance::verdict(activeCard_.brandName, cardListName_, brandsForActiveCategory_);
    }
    NameList detectionNames() const {
        return PANBrandAcceptance::detectionNames(cardListName_, brandsForActiveCategory_);
    }

    friend class PANRendererTestAccess;  // tests/support: reads the views, constraints and counters

    plat::Weak<BrandIdentificationDelegate> brandIdentificationDelegate_;
    plat::Ref<plat::ui::StackView> cardsLogoView_;
    std::optional<NameList> forceBrandList_;
    BrandEntry activeCard_ = Brand::kDefaultBrand;
    plat::Ref<BrandDetectorProtocol> brandDetector_;
    plat::Ref<TestCardsFileBrandDetector> testBrandDetector_;
    plat::Ref<plat::ui::ConstraintHandle> cardLogoViewBottomConstraint_;
    plat::Ref<plat::ui::ConstraintHandle> cardLogoViewTopConstraint_;
    plat::Ref<plat::ui::Button> btnBrandSelection_;
    plat::Ref<DropDownZQ> dropDownBrand_;
    plat::Ref<plat::ui::TapGestureRecognizer> tapGestureRecognizer_;
    const HelpButton help_;
    std::vector<BrandEntry> allowedBrandList_;
    // A key's detection, before the key is accepted; the two swap at each accepted key, so that
    // their storage and the entries that stayed serve the next key (nothing allocated or copied).
    std::vector<BrandEntry> detectedBrands_;
    plat::Ref<plat::ui::ConstraintHandle> activeCardMarginConstraint_;
    plat::Ref<plat::ui::View> scanOptionView_;
    int characterCount_ = 0;  // edits counted since editing began (the scan offer closes at five)
    plat::Ref<plat::ui::View> relativeView_;  // the view the field's bottom follows
    bool isPayCardIncluded_ = false;
    NameList cardListName_;
    std::optional<NameList> brandPriorityList_;
    std::optional<NameList> brandsForActiveCategory_;
    BrandFilter cardFilter_;  // the detection names (PANBrandAcceptance) prepared for brandDetector_
    EditMode editMode_ = EditMode::PAN;
    bool checkingNumber_ = false;  // while the number is checked, or left by its return after the check
    std::optional<plat::ui::Font> numberFont_;  // the field's own font, kept while the number shrinks
    bool brandListAwaitsKeyboard_ = false;  // the co-brand list opens once the keyboard is down
    bool keyboardObserved_ = false;  // the keyboard's going is observed (for the list)
    PaymentMode activePaymentMode_ = PaymentMode::production;
    // The construction-time length rules (own copies), restored when the brand is withdrawn.
    std::vector<plat::Ref<BaseRule>> defaultLengthRules_;
};

}  // namespace vemo
