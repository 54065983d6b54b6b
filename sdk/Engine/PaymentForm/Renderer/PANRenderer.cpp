// Card-number field: construction, view, rules, typing, displays and validity (the co-brand
// choice and the scan offer are in their own files).
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorFactory.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBrandChoice.h"
#include "sdk/Engine/PaymentForm/Renderer/PANEditing.h"
#include "sdk/Engine/PaymentForm/Renderer/PANLogoRows.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/UITextFieldExtension.h"
#include "sdk/Util/XWCustomMask.h"

#include <algorithm>

namespace vemo {

using namespace plat::ui;
using plat::Ref;

namespace {

constexpr double kCardLogoSize = 25;

plat::NotificationCenter& center() { return plat::NotificationCenter::defaultCenter(); }

// The field the renderer works on: a copy with copies of its rules, its read-only flag kept.
Ref<Field> ownCopy(const Ref<Field>& field) {
    // A null field becomes an empty one, so the code below can dereference `field()` without a
    // check.
    if (!field) return std::make_shared<Field>();
    auto copy = field->copy();
    copy->readOnly = field->readOnly;
    return copy;
}

}  // namespace

// Builds the widgets and the detection filter only; whatever needs a weak reference to the
// renderer waits for `setUp`. Members are initialised in the order the class declares them, so the
// detector and whatever `detectionNames()` reads must be declared before `cardFilter_`. The brand
// binder is used later without a null check, so it must not be null.
PANRenderer::PANRenderer(Ref<Field> fieldModel, NameList cardListName, Ref<Binder> fieldBinder, int tag,
                         std::optional<NameList> brandPriorityList, std::optional<NameList> brandsForActiveCategory,
                         Ref<Binder> brandBinder)
    : TextFieldRenderer(ownCopy(fieldModel), std::move(fieldBinder), tag),
      binderForBrand_(std::move(brandBinder)),
      brandDetector_(BrandDetectorFactory::getDetector(BrandDetectorType::kBinRange)),
      help_(HelpButton::make()),
      cardListName_(std::move(cardListName)),
      brandPriorityList_(std::move(brandPriorityList)),
      brandsForActiveCategory_(std::move(brandsForActiveCategory)),
      cardFilter_(brandDetector_ ? brandDetector_->prepare(detectionNames()) : BrandFilter(detectionNames())) {
    // The card number's row follows its error label down (the unsupported-card text): all its lines.
    txtElement()->errorLabel().setNumberOfLines(0);
    cardsLogoView_ = StackView::make({20, 120, 200, 15});
    cardsLogoView_->setAxis(LayoutAxis::vertical);
    cardsLogoView_->setAlignment(StackAlignment::center);
    cardsLogoView_->setDistribution(StackDistribution::equalSpacing);
    cardsLogoView_->setSpacing(20);

    activeCardLogo_ = ImageView::make({0, 0, activeCardLogoSize_, activeCardLogoSize_});
    activeCardLogo_->setImage(Brand::getImageForCard(Brand::kDefaultBrand.brandName));
    activeCardLogo_->setContentMode(ContentMode::scaleAspectFit);
    activeCardLogo_->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::imgActiveCardLogoId);

    btnBrandSelection_ = Button::make(ButtonType::custom);
    auto arrow = Image::named("ImgDownArrow", *BundleUtil::getBundle());
    btnBrandSelection_->setImage(arrow, kStateNormal);
    btnBrandSelection_->setImage(arrow, kStateHighlighted);
    btnBrandSelection_->setContentMode(ContentMode::center);

    renderView_ = View::make();
}

void PANRenderer::setBrandIdentificationDelegate(plat::Weak<BrandIdentificationDelegate> delegate) {
    brandIdentificationDelegate_ = std::move(delegate);
}

// The one way to get a working renderer. `setUp` has to follow `make_shared`, because
// `weak_from_this` yields an empty reference until a shared pointer owns the object. A renderer
// constructed directly has no button handlers, no observers and no default length rules.
Ref<PANRenderer> PANRenderer::make(Ref<Field> field, NameList cardListName, Ref<Binder> binder, int tag,
                                   std::optional<NameList> brandPriorityList,
                                   std::optional<NameList> brandsForActiveCategory, Ref<Binder> binderForBrand,
                                   bool isCardScanEnabled) {
    VEMO_MAIN_THREAD();
    auto renderer = std::make_shared<PANRenderer>(std::move(field), std::move(cardListName), std::move(binder), tag,
                                                  std::move(brandPriorityList), std::move(brandsForActiveCategory),
                                                  std::move(binderForBrand));
    renderer->setUp(isCardScanEnabled);
    return renderer;
}

void PANRenderer::setUp(bool isCardScanEnabled) {
    plat::Weak<plat::Object> weak = weak_from_this();
    // Wraps a member function as a control's action. The action holds the renderer weakly, so a
    // button does not keep it alive, and a tap arriving after its destruction does nothing.
    const auto call = [weak](void (PANRenderer::*member)()) {
        return [weak, member](plat::Object*) {
            if (auto self = std::static_pointer_cast<PANRenderer>(weak.lock())) (self.get()->*member)();
        };
    };
    help_.button->addTarget(weak, call(&PANRenderer::showHelperView), "showHelperView", kTouchUpInside);
    help_.touchArea->addTarget(weak, call(&PANRenderer::showHelperView), "showHelperView", kTouchUpInside);
    btnBrandSelection_->addTarget(weak, call(&PANRenderer::showBrandSelectionView), "showBrandSelectionView",
                                  kTouchUpInside);
    tapGestureRecognizer_ = TapGestureRecognizer::make(weak, call(&PANRenderer::showBrandSelectionView));
    activeCardLogo_->addGestureRecognizer(tapGestureRecognizer_);
    activeCardLogo_->setUserInteractionEnabled(true);

    txtElement()->setKeyboardType(KeyboardType::numberPad);
    txtElement()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::cardNumberField);
    markAsCardNumberField(txtElement());
    // Tab out of the number checks it first, as Enter does (see textFieldShouldReturn).
    txtElement()->setChecksValueBeforeKeyboardMove(true);

    // Runs before the defaults are taken, so they are copied from the list that `updateRules` has
    // already worked on.
    updateRules(field()->validatorList);
    defaultLengthRules_.clear();
    // Kept as copies, so that changes to the field's rules for a detected brand leave these limits
    // as they were.
    if (auto* min = PANEditing::minLengthRule(field()->validatorList)) defaultLengthRules_.push_back(min->copy());
    if (auto* max = PANEditing::maxLengthRule(field()->validatorList)) defaultLengthRules_.push_back(max->copy());

    // `this` serves as the key under which `removeObservers` later finds the registration, while
    // the handler itself goes through the weak reference.
    const auto observe = [this, weak](const char* name, void (PANRenderer::*member)(const plat::Notification&)) {
        center().addObserver(this, weak, name, nullptr, [weak, member](const plat::Notification& notification) {
            if (auto self = std::static_pointer_cast<PANRenderer>(weak.lock())) (self.get()->*member)(notification);
        });
    };
    observe(NotificationName::DidPanValidationRulesShouldBeUpdated, &PANRenderer::updateRulesNotification);
    // Turning the device changes the screen width and with it the number of logos per row, so the
    // rows are cut again.
    center().addObserver(this, weak, kDeviceOrientationDidChangeNotification, nullptr,
                         [weak](const plat::Notification&) {
                             if (auto self = std::static_pointer_cast<PANRenderer>(weak.lock())) self->loadLogoCards();
                         });
    observe(NotificationName::DidInstallmentSelected, &PANRenderer::forceBrandUpdateByInstallment);

    configureBrandSelection(isBrandSelectionAllowed(false));
    if (isCardScanEnabled) verifyForEnableCardScan();
}

PANRenderer::~PANRenderer() { removeObservers(); }

// Removal goes by `this` and the name, so an observer registered under a new name in `setUp` needs
// its own line here.
void PANRenderer::removeObservers() {
    center().removeObserver(this, NotificationName::DidPanValidationRulesShouldBeUpdated);
    center().removeObserver(this, kDeviceOrientationDidChangeNotification);
    center().removeObserver(this, NotificationName::DidInstallmentSelected);
    center().removeObserver(this, kKeyboardDidHideNotification);
}

// ---- view -----------------------------------------------------------------------------------

Ref<View> PANRenderer::getView() {
    VEMO_MAIN_THREAD();
    renderView_ = initializeRenderView();
    renderView_->addSubview(cardsLogoView_);
    // On a repeated call the previous top constraint is switched off first, or two of them would
    // compete for the logos' position.
    if (cardLogoViewTopConstraint_) cardLogoViewTopConstraint_->deactivate();
    auto logoConstraints = Layout::make(*cardsLogoView_, [&](Maker& m) {
        m.top().equalTo(*txtElement(), Attribute::bottomMargin).offset(35);
        m.centerX().equalTo(*txtElement(), Attribute::centerX);
    });
    // The first constraint made in the block above, the top one. Putting another line before it in
    // the block would store the wrong constraint.
    cardLogoViewTopConstraint_ = logoConstraints.front();
    loadLogoCards();

    renderView_->addSubview(btnBrandSelection_);
    Layout::make(*btnBrandSelection_, [&](Maker& m) {
        m.right().equalTo(*renderView_, Attribute::right).offset(-30);
        m.top().equalTo(*renderView_, Attribute::top).offset(15);
        m.width().equalTo(20);
        m.height().equalTo(20);
    });
    help_.place(*renderView_, *txtElement());
    // The row starts out ending at the accepted logos. `displayFormMode` and `displayPANEditMode`
    // later exchange this constraint through `replaceRenderBottom`, so it is the one to keep hold
    // of.
    renderBottomConstraint_ = Layout::make(*renderView_, [&](Maker& m) {
                                  m.bottomMargin().equalTo(*cardsLogoView_, Attribute::bottomMargin);
                              }).front();

    // The single logo and the rows of accepted logos take turns: `displayFormMode` shows this one
    // and hides the rows, `displayPANEditMode` does the reverse.
    activeCardLogo_->setHidden(true);
    renderView_->addSubview(activeCardLogo_);
    auto logo = Layout::make(*activeCardLogo_, [&](Maker& m) {
        m.centerY().equalTo(*txtElement(), Attribute::centerY).offset(-5);
        m.right().equalTo(*txtElement(), Attribute::right).offset(-30);
        m.height().equalTo(activeCardLogoSize_);
        m.width().equalTo(activeCardLogoSize_);
    });
    // Index 1 is the right-hand constraint, the second one made in the block above, so the order
    // of those lines matters.
    activeCardMarginConstraint_ = logo[1];
    // The logo reaches below the number's line: a refusal under the number starts below its frame.
    txtElement()->setErrorClearOf(activeCardLogo_);
    renderView_->setTag(kPANRenderTag);
    return renderView_;
}

void PANRenderer::setActiveDNAMode(PaymentMode mode) {
    activePaymentMode_ = mode;
    if (mode == PaymentMode::test) {
        // The cast gives null if the factory returns a detector of another class; `detectTestCard`
        // then answers false, just as it does outside test mode.
        testBrandDetector_ = std::dynamic_pointer_cast<TestCardsFileBrandDetector>(
            BrandDetectorFactory::getDetector(BrandDetectorType::kTestCards));
    } else {
        testBrandDetector_ = nullptr;
    }
}

PANRenderer::EditMode PANRenderer::getMode() const { return editMode_; }

// ---- logos ----------------------------------------------------------------------------------

void PANRenderer::loadLogoCards() {
    const NameList& shown =
        brandsForActiveCategory_ && !brandsForActiveCategory_->empty() ? *brandsForActiveCategory_ : cardListName_;
    const auto logos = PANLogoRows::logoNames(shown);
    // Old rows leave both the arrangement and the view tree. `highlightCardLogo` walks
    // `subviews()`, so a row left there would still be visited.
    for (const auto& row : cardsLogoView_->arrangedSubviews()) {
        cardsLogoView_->removeArrangedSubview(*row);
        row->removeFromSuperview();
    }
    const int perRow = PANLogoRows::logosPerRow(Screen::main().bounds().width(), kCardLogoSize);
    for (const auto& names : PANLogoRows::rows(logos, perRow)) {
        auto row = loadHorizontalLogoView(names);
        cardsLogoView_->addArrangedSubview(row);
        // The bottom constraint moves on to each new row in turn, so after the loop only the last
        // row holds the stack's lower edge.
        if (cardLogoViewBottomConstraint_) cardLogoViewBottomConstraint_->deactivate();
        cardLogoViewBottomConstraint_ = Layout::make(*cardsLogoView_, [&](Maker& m) {
                                            m.bottomMargin().equalTo(*row, Attribute::bottomMargin);
                                        }).front();
    }
    // The image views are new and carry no dimming, so the present number is detected again to
    // light them. The result goes into a local list: `allowedBrandList_`, from which the active
    // card is chosen, stays as typing left it. With no number the logos keep the look they were
    // created with.
    const std::string text = txtElement()->textOrEmpty();
    if (!text.empty()) {
        std::vector<BrandEntry> detected;
        brandDetector_->detectInto(PANEditing::cardDigits(text), cardFilter_, detected);
        highlightCardLogo(detected);
    }
}

Ref<StackView> PANRenderer::loadHorizontalLogoView(const NameList& cardNameList) {
    auto row = StackView::make({20, 120, 200, 15});
    row->setAxis(LayoutAxis::horizontal);
    row->setAlignment(StackAlignment::center);
    row->setDistribution(StackDistribution::equalSpacing);
    row->setSpacing(20);
    for (const auto& name : cardNameList) {
        const BrandEntry brand = Brand::getBrand(name);
        if (brand.imageName == defaultBrandImgName) continue;
        auto logo = ImageView::make({0, 0, kCardLogoSize, kCardLogoSize});
        logo->setImage(Brand::getImageForCard(name));
        // The tag is how `highlightCardLogo` knows a logo's brand later, as `isLit` compares it
        // with brand ids.
        logo->setTag(static_cast<int>(brand.id));
        logo->setContentMode(ContentMode::scaleAspectFit);
        row->addArrangedSubview(logo);
        Layout::make(*logo, [](Maker& m) {
            m.width().equalTo(kCardLogoSize);
            m.height().equalTo(kCardLogoSize);
        });
    }
    return row;
}

// Besides setting the logos' alpha, this refreshes `activeCard_` from `allowedBrandList_`, and
// `displayFormMode`, the installment handler and others read it from there. A caller with a new
// detection result must therefore store it in `allowedBrandList_` before calling.
void PANRenderer::highlightCardLogo(const std::vector<BrandEntry>& detected) {
    activeCard_ = getPreferedBrand();
    const auto references = PANLogoRows::referenceBrands(detected, cardListName_);
    for (const auto& row : cardsLogoView_->subviews()) {
        for (const auto& logo : row->subviews()) {
            const bool lit = PANLogoRows::isLit(logo->tag(), activeCard_, detected, references);
            logo->setAlpha(lit ? PANLogoRows::kLitAlpha : PANLogoRows::kDimmedAlpha);
        }
    }
}

BrandEntry PANRenderer::getPreferedBrand() const {
    return PANBrandChoice::getPreferedBrand(allowedBrandList_, brandPriorityList_);
}

// ---- rules ----------------------------------------------------------------------------------

void PANRenderer::updateRulesNotification(const plat::Notification& notification) {
    if (auto rules = readValidationList(notification)) updateRules(*rules);
}

void PANRenderer::updateRules(const std::vector<Ref<BaseRule>>& rules) {
    // Own copies: a received rule object stays the sender's.
    if (auto* min = PANEditing::minLengthRule(rules)) {
        auto own = std::static_pointer_cast<VemoMinLengthRule>(min->copy());
        // The field's text carries the mask's spaces, which must not count towards the length:
        // "4111 1111" stands for eight digits.
        own->setRemoveWhitespaces(true);
        field()->addValidator(own);
    }
    // Looked up only now, after the minimum rule was added. `rules` may be the field's own list,
    // as in `setUp`, and `addValidator` can change that list, so a pointer or iterator taken
    // before the call should not be relied on.
    if (auto* max = PANEditing::maxLengthRule(rules)) {
        auto own = std::static_pointer_cast<VemoMaxLengthRule>(max->copy());
        own->setRemoveWhitespaces(true);
        field()->addValidator(own);
    }
    syncValidator();
}

// Adds fresh copies, so the kept defaults can be restored again however the field's rules are
// changed in between.
void PANRenderer::restoreDefaultLengthRules() {
    for (const auto& rule : defaultLengthRules_) field()->addValidator(rule->copy());
    syncValidator();
}

// Absent when the delegate is gone or gives no rules for the brand. Typing then measures against
// the field's present rules, while `displayPANEditMode` goes back to the defaults. Lookups take
// the first rule of a class, so a brand that gives only a maximum still gets the minimum known at
// construction.
std::optional<std::vector<Ref<BaseRule>>> PANRenderer::lengthRulesFor(const BrandEntry& brand) const {
    auto delegate = brandIdentificationDelegate_.lock();
    auto rules = delegate ? delegate->cardNumberRules(brand) : std::nullopt;
    // The brand's own limits first; the construction-time ones stand for those it lacks.
    if (rules) rules->insert(rules->end(), defaultLengthRules_.begin(), defaultLengthRules_.end());
    return rules;
}

// The validator works from the list it was last handed, so each change of the field's rules has to
// end here.
void PANRenderer::syncValidator() {
    if (validator()) validator()->setRulesList(field()->validatorList);
}

// A plan tied to a known brand binds that brand's name. With no name, or one that resolves to the
// default brand, the active card is bound again, which undoes a brand forced by an earlier
// selection. Only the brand binder changes: `activeCard_` and the delegate are left alone.
void PANRenderer::forceBrandUpdateByInstallment(const plat::Notification& notification) {
    if (auto name = readAssociatedBrand(notification)) {
        const BrandEntry brand = Brand::getBrand(*name);
        if (brand.brandName != Brand::kDefaultBrand.brandName) {
            binderForBrand_->bind(brand.brandName);
            return;
        }
    }
    binderForBrand_->bind(activeCard_.brandName);
}

// ---- typing ---------------------------------------------------------------------------------

bool PANRenderer::textFieldShouldBeginEditing(TextField& textField) {
    VEMO_MAIN_THREAD();
    if (isPayCardIncluded_) initScanOptionView();
    return TextFieldRenderer::textFieldShouldBeginEditing(textField);
}

// The result tells the text field whether to apply the edit itself. Plain deletions return true.
// An accepted insertion is written here, masked, and returns false, since the characters would
// otherwise go in twice. Refused edits also return false and leave the text as it was.
bool PANRenderer::shouldChangeCharacters(TextField& textField, Utf16Range range, const std::string& replacement) {
    VEMO_MAIN_THREAD();
    resetIdleTimer();
    // A refused key changes nothing; a refused paste says why (the field's own error).
    const bool paste = plat::graphemeCount(replacement) > 1;
    if (PANEditing::hasLetter(replacement)) return refuseEdit(paste);
    // Counts edits that passed the letter check, deletions and edits refused further down
    // included, so it is not the length of the number. The comparison is exact, so the scan offer
    // is closed here once, at the fifth such edit.
    characterCount_ += 1;
    if (characterCount_ == 5) closeScanOptionView();

    // Backspace behind separators (no selection: a selected separator is deleted alone).
    if (replacement.empty() && textField.selectionRange().length == 0) {
        // The helper performs the wider deletion itself, hence the false: the text field must not
        // delete the separator as well.
        if (const auto wider = PANEditing::separatorDeletion(textField.textOrEmpty(), range.location, range.length)) {
            deleteDigitBeforeSeparator(textField, wider->first, wider->second);
            return false;
        }
    }

    const auto newText = PANEditing::replacedText(textField.textOrEmpty(), range.location, range.length, replacement);
    if (!newText) return false;
    // The new number's brand sets its maximum: a digit past a complete number is refused at once,
    // however fast it follows, and the number is validated the moment it is complete.
    brandDetector_->detectInto(PANEditing::cardDigits(*newText), cardFilter_, detectedBrands_);
    const BrandEntry preferred = PANBrandChoice::getPreferedBrand(detectedBrands_, brandPriorityList_);
    const auto brandRules = lengthRulesFor(preferred);
    // `maxRule` is borrowed and read again at the end of the method. It points either into
    // `brandRules`, which lives until then, or into the field's list, which `updateRules` does not
    // touch below when `brandRules` is absent.
    const VemoMaxLengthRule* maxRule = PANEditing::maxLengthRule(brandRules ? *brandRules : field()->validatorList);
    if (PANEditing::exceedsMaximum(maxRule, replacement, *newText)) return refuseEdit(paste);
    post(NotificationName::DidCardNumberEdited);

    // Detection went into a separate list, and it takes over only now that the edit has passed the
    // maximum check. A refused digit thus leaves the brands, the lit logos and the active card as
    // they were. The swap also keeps both buffers for reuse.
    allowedBrandList_.swap(detectedBrands_);
    highlightCardLogo(allowedBrandList_);

    // The text field applies a deletion itself after the return, so it still holds the old text
    // here and the computed `newText` is what gets bound. `displayPANEditMode` reads the preferred
    // brand from `allowedBrandList_`, which is why the swap above has to come first.
    if (newText->empty() || replacement.empty()) {
        displayPANEditMode();
        binder()->bind(*newText);
        return true;
    }
    if (brandRules) updateRules(*brandRules);

    // The pattern follows the brand just detected, so the grouping of the whole number can change
    // with one digit.
    const Brand::FormattingPattern pattern = Brand::getFormattingPattern(preferred);
    XWCustomMask mask(pattern.pattern);
    textField.setText(mask.formatString(PANEditing::maskInput(*newText)));
    // Computed from the edit's own location and applied after `setText`, because the position must
    // be looked up in the newly masked text. If the text has no such position, the caret is left
    // where it is.
    const size_t caret = PANEditing::caretAfterInsertion(range.location, pattern.whitespacePosition);
    if (auto position = textField.position(textField.beginningOfDocument(), static_cast<int>(caret)))
        textField.setSelectedTextRange(TextRange{*position, *position});
    binder()->bind(textField.textOrEmpty());
    editMode_ = EditMode::PAN;
    // Measures the bound value, not the field's text, so it relies on the binder storing the
    // number without the mask's spaces: "4111 1111 1111 1111" is 19 characters in the field but 16
    // once stored. With a maximum of 16, validation runs as the sixteenth digit arrives. Without a
    // maximum rule it never runs from here.
    if (maxRule && static_cast<std::int64_t>(binder()->value().size()) == maxRule->defaultLength)
        executeAutoValidation();
    return false;
}

// The result is always false, so the typing handler can return it directly. A single refused key
// stays silent.
bool PANRenderer::refuseEdit(bool paste) {
    if (paste) showErrorLook(getErrorMessage());
    return false;
}

void PANRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    TextFieldRenderer::cleanOnError();
    // An absent flag counts as false, and the number then stays for the user to correct.
    if (field()->clearOnError.value_or(false)) txtElement()->setText(std::string());
}

// ---- end of editing, displays, validity -----------------------------------------------------

bool PANRenderer::showsUnsupportedBrandError() const {
    // Recognised by its text, because the number's other errors use the same label.
    // `setUnsupportedBrandError` has to write exactly this text for the comparison to hold.
    return txtElement()->errorText() && *txtElement()->errorText() == kLangCardNotSupportedByMerchantText();
}

void PANRenderer::setUnsupportedBrandError(bool shown) {
    if (shown) {
        txtElement()->setErrorText(kLangCardNotSupportedByMerchantText());
        txtElement()->setErrorRevealed(true);
    } else {
        txtElement()->setErrorText(std::nullopt);
        txtElement()->setErrorRevealed(false);
    }
}

void PANRenderer::unflagWhenEmpty() {
    // An empty number is no longer shown as wrong, except while the refusal of its brand is on
    // display, which `displayPANEditMode` takes away.
    if (!txtElement()->textOrEmpty().empty() || showsUnsupportedBrandError()) return;
    invalidateIdleTimer();
    showNormalLook();
}

// Switches the old constraint off before making the new one, so that a single constraint decides
// where the row ends. Other code that moves the lower edge should go through here too.
void PANRenderer::replaceRenderBottom(View& anchor, double offset) {
    if (renderBottomConstraint_) renderBottomConstraint_->deactivate();
    renderBottomConstraint_ = Layout::make(*renderView_, [&](Maker& m) {
                                  m.bottomMargin().equalTo(anchor, Attribute::bottomMargin).offset(offset);
                              }).front();
}

void PANRenderer::displayFormMode() {
    // Has to come first: a recognised test card replaces `allowedBrandList_` and `activeCard_`,
    // and the brand choice, the logo and the brand reported below are all taken from them.
    const bool isTest = detectTestCard();
    configureBrandSelection(isBrandSelectionAllowed(isTest));
    editMode_ = EditMode::FORM;
    activeCardLogo_->setImage(Brand::getImageForCard(activeCard_.brandName));
    cardsLogoView_->setHidden(true);
    activeCardLogo_->setHidden(false);
    // A brand outside the chosen category is neither bound nor reported: no fields, no payment.
    const auto verdict = this->verdict();
    // Only `refused` withholds the brand. An `unlisted` one is reported here and still gets the
    // refusal text below, since anything other than `accepted` counts as an error there.
    notifyBrandIdentification(verdict == PANBrandAcceptance::Verdict::refused ? std::nullopt
                                                                              : std::optional(activeCard_));
    if (renderBottomConstraint_) renderBottomConstraint_->deactivate();
    txtElement()->setFirstStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement()->setSecondStateColor(ThemeResource::getColorForTextPlaceHolder());
    const bool accepted = verdict == PANBrandAcceptance::Verdict::accepted;
    if (accepted) {
        replaceRenderBottom(*txtElement(), kDistanceBetweenRenderer);
        relativeView_ = txtElement();
    } else {
        // The row ends below the error label instead of the number, so the refusal text, which may
        // run over several lines, has room. `relativeView_` is set to the same view the row now
        // ends at.
        replaceRenderBottom(txtElement()->errorLabel(), kDistanceBetweenRenderer);
        relativeView_ = txtElement()->errorLabelRef();
    }
    setUnsupportedBrandError(!accepted);
    fitNumberBesideLogo();
}

// Takes back what `displayFormMode` set up: the logos return, the brand choice closes, and the
// brand is withdrawn from binder and delegate. It runs on every plain deletion, so the brand stays
// withdrawn until it is reported again. The caller must have stored the new detection result
// first, because the length limits below are chosen from it.
void PANRenderer::displayPANEditMode() {
    editMode_ = EditMode::PAN;
    cardsLogoView_->setHidden(false);
    activeCardLogo_->setHidden(true);
    configureBrandSelection(false);
    notifyBrandIdentification(std::nullopt);
    // The limits of the brand the digits left are detected as, else those of construction.
    if (const auto rules = lengthRulesFor(getPreferedBrand()))
        updateRules(*rules);
    else
        restoreDefaultLengthRules();
    replaceRenderBottom(*cardsLogoView_, 0);
    // Clears the brand refusal only; another error under the number is not touched here.
    if (showsUnsupportedBrandError()) setUnsupportedBrandError(false);
    fitNumberBesideLogo();
}

// In test mode a number from the test-card detector passes without the base class's checks once it
// has the minimum length. `detectTestCard` stands last in the condition because it is more than a
// query: it can replace the active card and uses up the forced brand list. Whatever fails any of
// the three tests is judged by the base class.
bool PANRenderer::isValid() {
    if (activePaymentMode_ == PaymentMode::test &&
        static_cast<std::int64_t>(binder()->value().size()) >= getMinLength() && detectTestCard()) {
        return true;
    }
    return TextFieldRenderer::isValid();
}

// Answers whether the field holds a test card and, if so, makes that card's brands the current
// ones. There is a detector in test mode only, so in other modes this changes nothing.
bool PANRenderer::detectTestCard() {
    if (!testBrandDetector_) return false;
    const std::string number = PANEditing::cardDigits(txtElement()->textOrEmpty());
    std::vector<BrandEntry> result;
    // A forced list serves for a single call and is dropped afterwards, matched or not. An empty
    // one makes this call find nothing, and the next call detects without a forced list.
    if (forceBrandList_) {
        if (!forceBrandList_->empty()) result = testBrandDetector_->detect(number, cardListName_, *forceBrandList_);
        forceBrandList_.reset();
    } else {
        result = testBrandDetector_->detect(number, cardListName_);
    }
    // Without a match, the brands found by the ordinary detection stay in place.
    if (result.empty()) return false;
    allowedBrandList_ = std::move(result);
    // The first brand of the result is taken as it comes; the priority list is not consulted as it
    // is in `getPreferedBrand`.
    activeCard_ = allowedBrandList_.front();
    return true;
}

// Tells both listeners the same thing, each in its own form: no brand is an empty name for the
// binder and an absent value for the delegate. The binder goes first, so a delegate that reads the
// bound brand during its call finds the new one.
void PANRenderer::notifyBrandIdentification(const std::optional<BrandEntry>& brand) {
    binderForBrand_->bind(brand ? brand->brandName : std::string());
    if (auto delegate = brandIdentificationDelegate_.lock()) delegate->didBrandIdentificationSuccess(brand);
}

}  // namespace vemo
