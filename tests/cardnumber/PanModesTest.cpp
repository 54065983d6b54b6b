// The card-number field's displays, validity and brand reports; its rules; test mode; the logo
// rows and the co-brand choice as the field applies them.
#include "tests/cardnumber/PanFixture.h"

#include "platform/dispatch/NotificationCenter.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vemo::test {
namespace {

using Reports = std::vector<std::optional<std::string>>;

class PanModes : public PanFixture {};

TEST_F(PanModes, FreshFieldAndItsView) {
    make();
    EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::PAN);
    EXPECT_TRUE(renderer_->allowedBrandList().empty());
    EXPECT_EQ(renderer_->activeCard(), Brand::kDefaultBrand);
    EXPECT_EQ(inside().characterCount(), 0);
    EXPECT_FALSE(renderer_->isPayCardIncluded());
    EXPECT_FALSE(inside().testBrandDetector());
    EXPECT_EQ(text().keyboardType(), plat::ui::KeyboardType::numberPad);
    EXPECT_TRUE(text().checksValueBeforeKeyboardMove()) << "Tab out of the number does not check it";
    EXPECT_EQ(text().accessibilityIdentifier(), "Card Number Field");
    EXPECT_EQ(inside().activeCardLogo()->accessibilityIdentifier(), "imgActiveCardLogoId");

    // The view carries the class's own tag, not the 300 given by make(), which comes back in the
    // notifications instead.
    EXPECT_EQ(view_->tag(), PANRenderer::kPANRenderTag);
    const std::vector<plat::ui::View*> order = {&text(),
                                                inside().cardsLogoView().get(),
                                                inside().btnBrandSelection().get(),
                                                inside().btnHelp().get(),
                                                inside().btnHelpExtension().get(),
                                                inside().activeCardLogo().get()};
    // Stops here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(view_->subviews().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(view_->subviews()[i].get(), order[i]) << i;
    EXPECT_TRUE(inside().activeCardLogo()->isHidden());
    EXPECT_TRUE(inside().btnHelp()->isHidden());  // no choice before a number is accepted
    EXPECT_EQ(inside().btnHelp()->layer().cornerRadius, 7.5);
    EXPECT_EQ(inside().btnHelp()->title(), "?");

    // Holds on to the first constraint while getView() runs a second time. The second call has to
    // switch the old one off and put an active one in its place, otherwise two top constraints
    // would act on the logo rows together.
    auto firstTop = inside().cardLogoViewTopConstraint();
    renderer_->getView();
    EXPECT_FALSE(firstTop->isActive());
    EXPECT_TRUE(inside().cardLogoViewTopConstraint()->isActive());

    // The test-card detector exists in test mode only. Going back to production has to drop it,
    // not just stop asking it.
    renderer_->setActiveDNAMode(PaymentMode::test);
    EXPECT_TRUE(inside().testBrandDetector());
    renderer_->setActiveDNAMode(PaymentMode::production);
    EXPECT_FALSE(inside().testBrandDetector());
}

// Runs each number through a whole cycle on a new field: type, end editing, end it again, delete a
// digit. The unsupported flag and the bound brand are separate expectations, because a brand that
// the merchant does not take is still accepted, bound and reported. Only a brand outside the
// chosen category is held back from both.
TEST_F(PanModes, AcceptingWithdrawingAndUnsupportedBrands) {
    struct Case {
        const char* name;
        Names cardList;
        std::string number;
        std::string brand;
        bool unsupported;
        std::optional<Names> category = std::nullopt;  // the brands of the category chosen before the form
        bool refused = false;  // outside the category: neither bound nor reported (no fields, no Pay)
    };
    // The unknown number 12345678901237 has 14 digits and a Luhn sum of 60, so it is valid and
    // only its brand is missing. For the co-badged 4970120000000012 the card list puts CB first,
    // but the category holds VISA and MASTERCARD, so VISA is expected. The 19-digit
    // 6759120000000000018 reaches the default maximum and ends editing as it is typed, while the
    // shorter numbers need the explicit call.
    const Case cases[] = {
        {"accepted brand", {"VISA", "MASTERCARD"}, "4111111111111111", "VISA", false},
        {"brand the merchant refuses", {"MASTERCARD"}, "4111111111111111", "VISA", true},
        {"unknown number, DEFAULT card", {"VISA", "DEFAULT"}, "12345678901237", "DEFAULT", false},
        {"unknown number, no DEFAULT card", {"VISA"}, "12345678901237", "DEFAULT", true},
        {"only the any-brand card: the brand stays bound", {"DEFAULT"}, "6759120000000000018", "MAESTRO", true},
        {"brand of the chosen category",
         {"VISA", "MAESTRO", "DEFAULT"},
         "4111111111111111",
         "VISA",
         false,
         Names{"VISA", "MASTERCARD"}},
        {"card of the description outside the chosen category",
         {"VISA", "MAESTRO", "DEFAULT"},
         "6759120000000000018",
         "MAESTRO",
         true,
         Names{"VISA", "MASTERCARD"},
         true},
        {"unknown number in a category, DEFAULT card",
         {"VISA", "DEFAULT"},
         "12345678901237",
         "DEFAULT",
         false,
         Names{"VISA"}},
        {"co-badged number: the category's brand",
         {"CB", "VISA", "DEFAULT"},
         "4970120000000012",
         "VISA",
         false,
         Names{"VISA", "MASTERCARD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_->reports.clear();
        // make() does not touch the notification recorder, so what the previous case posted has to
        // be removed here.
        notes().clear();
        PanOptions options = PanOptions().withCards(c.cardList);
        if (c.category) options.withCategory(*c.category);
        make(options);
        driver.type(text(), c.number);
        renderer_->textFieldDidEndEditing(text());

        EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::FORM);
        EXPECT_TRUE(renderer_->isValid());
        EXPECT_TRUE(inside().cardsLogoView()->isHidden());
        EXPECT_FALSE(inside().activeCardLogo()->isHidden());
        EXPECT_EQ(renderer_->activeCard().brandName, c.brand);
        EXPECT_EQ(bound("brand"), c.refused ? "" : c.brand);
        EXPECT_EQ(delegate_->reports.back(), c.refused ? std::nullopt : std::optional<std::string>(c.brand));
        EXPECT_EQ(text().isErrorRevealed(), c.unsupported);
        EXPECT_EQ(text().errorText() == kLangCardNotSupportedByMerchantText(), c.unsupported);
        ASSERT_TRUE(inside().relativeView());
        // The next element hangs below the error label when an error is shown and below the text
        // field otherwise. The cast gives both branches of the conditional the common type View*,
        // which two pointers to different view classes would not have.
        EXPECT_EQ(inside().relativeView().get(),
                  c.unsupported ? static_cast<plat::ui::View*>(&text().errorLabel()) : &text());
        EXPECT_EQ(inside().renderBottomConstraint()->constraint().constant, kDistanceBetweenRenderer);
        auto next = notes().last(NotificationName::DidNextFocusRequired);
        ASSERT_TRUE(next);
        EXPECT_EQ(readRenderTag(*next), 300);

        // A second end of editing changes nothing visible and asks for the next field again (a
        // number typed to its maximum length ended editing once already as it was typed).
        const size_t asked = notes().count(NotificationName::DidNextFocusRequired);
        renderer_->textFieldDidEndEditing(text());
        EXPECT_EQ(notes().count(NotificationName::DidNextFocusRequired), asked + 1);
        EXPECT_EQ(text().isErrorRevealed(), c.unsupported);

        // Deleting a digit withdraws the brand and clears the unsupported-brand error.
        driver.backspace(text());
        EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::PAN);
        // With the 16-digit Visa number, 15 digits remain here. The brand goes although the rest
        // would still be recognised, because the number is no longer the one that was accepted.
        EXPECT_EQ(bound("brand"), "");
        EXPECT_EQ(delegate_->reports.back(), std::nullopt);
        EXPECT_FALSE(text().isErrorRevealed());
        EXPECT_FALSE(inside().cardsLogoView()->isHidden());
    }
}

// A card list that yields no usable brand must not stop detection: VISA is still found and bound,
// and the number only gets the unsupported-brand error.
TEST_F(PanModes, EmptyOrUnknownBrandListsStillWork) {
    struct Case {
        const char* name;
        Names cardList;
        std::string brand;
    };
    const Case cases[] = {
        {"empty brand list", {}, "VISA"},
        {"names the catalogue does not know", {"NOT_A_BRAND", "OTHER"}, "VISA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(PanOptions().withCards(c.cardList));
        // Accepts either form of "no logos": no row at all, or a first row without a logo in it.
        // The emptiness test comes first, so front() is not called on an empty list.
        EXPECT_TRUE(inside().cardsLogoView()->arrangedSubviews().empty() ||
                    inside().cardsLogoView()->arrangedSubviews().front()->subviews().empty());
        driver.type(text(), "4111111111111111");
        renderer_->textFieldDidEndEditing(text());
        EXPECT_EQ(bound("brand"), c.brand);
        EXPECT_EQ(text().errorText(), kLangCardNotSupportedByMerchantText());
    }
}

TEST_F(PanModes, InvalidNumbersShowTheFieldErrorAndWithdrawTheBrand) {
    struct Case {
        const char* name;
        std::string number;
    };
    // One case per rule. 411111111 has 9 digits, one below the minimum of 10. 4111111111111112 has
    // a Luhn sum of 31, which is not a multiple of 10. The empty text falls to the non-empty rule.
    const Case cases[] = {{"too short", "411111111"}, {"check digit", "4111111111111112"}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        driver.type(text(), c.number);
        renderer_->textFieldDidEndEditing(text());
        EXPECT_FALSE(renderer_->isValid());
        EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::PAN);
        EXPECT_TRUE(text().isErrorRevealed());
        EXPECT_EQ(text().errorText(), renderer_->getErrorMessage());
        // make() has just emptied the reports, so the nullopt read here comes from this case: a
        // failed check reports a withdrawal even when no brand had been accepted before.
        EXPECT_EQ(delegate_->reports.back(), std::nullopt);
    }
}

// Return (the bar's Done, Enter, Tab) checks the number before the field is left, once: an invalid
// one, an empty one too, shows its error and keeps the focus (answering false); a valid one is
// accepted and left, even of a brand the merchant does not take. Each check asks the form once to
// move the focus on: leaving the field after the check does not check it again.
TEST_F(PanModes, ReturnKeepsTheFocusOnAnInvalidNumberOnly) {
    struct Case {
        const char* name;
        Names cardList;
        std::string number;
        // Stands for two expectations at once: pressReturn answers false, and the text field
        // remains first responder.
        bool kept;
        std::optional<std::string> reported;
    };
    const Case cases[] = {
        {"check digit", {"VISA", "DEFAULT"}, "4111111111111112", true, std::nullopt},
        {"too short", {"VISA", "DEFAULT"}, "411111111", true, std::nullopt},
        {"accepted", {"VISA", "DEFAULT"}, "4111111111111111", false, "VISA"},
        {"brand the merchant refuses", {"MASTERCARD"}, "4111111111111111", false, "VISA"},
        {"empty", {"VISA", "DEFAULT"}, "", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(PanOptions().withCards(c.cardList));
        // Without the focus taken first, the later check that it was kept would have nothing to
        // keep.
        ASSERT_TRUE(text().becomeFirstResponder());
        driver.type(text(), c.number);
        // Cleared after the typing, so that the count of 1 below covers Return alone, including a
        // possible second check when the focus leaves.
        notes().clear();
        EXPECT_EQ(driver.pressReturn(text()), !c.kept);
        EXPECT_EQ(text().isFirstResponder(), c.kept);
        EXPECT_EQ(notes().count(NotificationName::DidNextFocusRequired), 1u) << "checks of the number";
        // Guards the back() below, which must not be called on an empty vector.
        ASSERT_FALSE(delegate_->reports.empty());
        EXPECT_EQ(delegate_->reports.back(), c.reported);
        if (c.kept) {
            EXPECT_TRUE(text().isErrorRevealed());
            EXPECT_EQ(text().errorText(), renderer_->getErrorMessage());
        }
    }
}

// The counterpart of the unsupported-brand case, where a backspace clears the error. Here
// 4111111111111112 failed its check digit, and the 15 digits left after the backspace keep the
// error in view.
TEST_F(PanModes, DeletingADigitKeepsAValidationErrorInPlace) {
    make();
    driver.type(text(), "4111111111111112");
    renderer_->textFieldDidEndEditing(text());
    ASSERT_TRUE(text().isErrorRevealed());
    driver.backspace(text());
    EXPECT_TRUE(text().isErrorRevealed());  // only the unsupported-brand error is cleared by typing
}

// Follows the length limit of one field through its life: 19 at construction, 16 once the accepted
// brand's rules are received, 19 again when the brand is withdrawn. Each stage is checked on the
// rule object and then by typing up to or past the limit.
TEST_F(PanModes, RulesAtConstructionReceivedAndWithdrawn) {
    auto dnaField = cardNumberField();
    // Index 1 is the maximum in cardNumberField(). The raw pointer stays valid because dnaField
    // keeps the list that owns the rule alive.
    auto* dnaMax = dynamic_cast<VemoMaxLengthRule*>(dnaField->validatorList[1].get());
    make(PanOptions().withField(dnaField));

    // Construction: own copies, the length rules last and ignoring spaces.
    const auto& rules = renderer_->getField()->validatorList;
    // The four rules are indexed below, so a different size has to end the test here.
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0]->className(), "VemoNonEmptyRule");
    EXPECT_EQ(rules[1]->className(), "VemoLuhnRule");
    auto* min = dynamic_cast<VemoMinLengthRule*>(rules[2].get());
    auto* max = dynamic_cast<VemoMaxLengthRule*>(rules[3].get());
    ASSERT_TRUE(min && max);
    EXPECT_EQ(min->defaultLength, 10);
    EXPECT_EQ(max->defaultLength, 19);
    EXPECT_TRUE(min->removeWhitespaces && max->removeWhitespaces);
    EXPECT_FALSE(dnaMax->removeWhitespaces);  // the DNA's field is not touched
    EXPECT_EQ(dnaField->validatorList[1].get(), dnaMax);

    // The generator answers the brand with a maximum of 16 (from another sender, two maxima).
    delegate_->onReport = [](const std::optional<BrandEntry>& brand) {
        // A withdrawal gets no answer, so the return to 19 checked at the end has to come from the
        // field itself and not from a second notification.
        if (!brand) return;
        auto sender = std::make_shared<Payment>();
        std::vector<plat::Ref<BaseRule>> brandRules = {std::make_shared<VemoMaxLengthRule>(16, "max %d"),
                                                       std::make_shared<VemoMaxLengthRule>(12, "max %d")};
        plat::NotificationCenter::defaultCenter().post(NotificationName::DidPanValidationRulesShouldBeUpdated, sender,
                                                       validationListInfo(brandRules));
    };
    // Its Luhn sum is 30 and 12 digits lie between 10 and 19, so the number is valid at this
    // length. It is also exactly as long as the smaller maximum sent, so keeping the 12 would show
    // as soon as another digit is typed.
    driver.type(text(), "411111111117");  // 12 digits
    renderer_->textFieldDidEndEditing(text());
    ASSERT_EQ(delegate_->reports.back(), std::optional<std::string>("VISA"));
    // Fetched again instead of reusing the earlier pointer, because the received rules may have
    // replaced the object it pointed to.
    max = dynamic_cast<VemoMaxLengthRule*>(renderer_->getField()->validatorList.back().get());
    ASSERT_TRUE(max);
    EXPECT_EQ(max->defaultLength, 16);
    // Two maxima were sent and the field already had one of its own. Exactly one may remain,
    // otherwise the number would be held to several limits at once.
    EXPECT_EQ(std::count_if(renderer_->getField()->validatorList.begin(), renderer_->getField()->validatorList.end(),
                            [](const auto& r) { return r->className() == "VemoMaxLengthRule"; }),
              1);
    EXPECT_EQ(dnaMax->defaultLength, 19);

    // The 16 digits 4111111111171115 have a Luhn sum of 40, so the longer number passes the check
    // digit as well. Editing is not ended by hand here: reaching 16 is what brings the field to
    // FORM.
    driver.type(text(), "1115");  // 16 digits: full length for this brand, accepted again
    EXPECT_EQ(bound(), "4111111111171115");
    EXPECT_EQ(renderer_->getMode(), PANRenderer::EditMode::FORM);
    driver.type(text(), "1");  // the 17th is refused
    EXPECT_EQ(bound(), "4111111111171115");

    // Withdrawn brand: the default limits are back.
    driver.backspace(text());
    EXPECT_EQ(delegate_->reports.back(), std::nullopt);
    max = dynamic_cast<VemoMaxLengthRule*>(renderer_->getField()->validatorList.back().get());
    EXPECT_EQ(max->defaultLength, 19);
    // The backspace left 15 digits, so these two make 17, one more than the brand's maximum
    // allowed.
    driver.type(text(), "11");
    EXPECT_EQ(bound(), "41111111111711111");  // 17 digits accepted again
}

TEST_F(PanModes, MalformedRuleNotificationsAreIgnored) {
    make();
    // A copy of the list of pointers. The comparison at the end passes only if the very same rule
    // objects are still there in the same order; equal but newly made rules would fail it.
    const auto before = renderer_->getField()->validatorList;
    auto& center = plat::NotificationCenter::defaultCenter();
    // Three ways of being unusable: no info at all, a number where the list of rules is expected,
    // and a proper list that is empty. An empty list must not be taken as an order to remove the
    // rules.
    center.post(NotificationName::DidPanValidationRulesShouldBeUpdated);
    center.post(NotificationName::DidPanValidationRulesShouldBeUpdated, nullptr, plat::Dict{{kValidationListKey, 16}});
    center.post(NotificationName::DidPanValidationRulesShouldBeUpdated, nullptr, validationListInfo({}));
    EXPECT_EQ(renderer_->getField()->validatorList, before);
}

TEST_F(PanModes, InstallmentBrandIsBoundWithoutTouchingTheField) {
    make();
    driver.type(text(), "5555555555554444");
    renderer_->textFieldDidEndEditing(text());
    ASSERT_EQ(bound("brand"), "MASTERCARD");
    auto& center = plat::NotificationCenter::defaultCenter();
    struct Case {
        std::optional<plat::Dict> info;
        std::string bound;
    };
    // The cases run in order on one field. VISA is bound first, so the DEFAULT case shows that an
    // unusable name brings back the accepted card's MASTERCARD instead of leaving VISA in place.
    const Case cases[] = {
        {associatedBrandInfo("VISA"), "VISA"},
        {associatedBrandInfo("DEFAULT"), "MASTERCARD"},
        {associatedBrandInfo("NOT_A_BRAND"), "MASTERCARD"},
        {plat::Dict{{kAssociatedBrandKey, 3}}, "MASTERCARD"},
        {std::nullopt, "MASTERCARD"},
    };
    for (const auto& c : cases) {
        center.post(NotificationName::DidInstallmentSelected, nullptr, c.info);
        EXPECT_EQ(bound("brand"), c.bound);
    }
    // The instalment's brand goes to the payment data only; the card shown by the field remains
    // the one detected from the number.
    EXPECT_EQ(renderer_->activeCard().brandName, "MASTERCARD");
}

TEST_F(PanModes, ReleasedFieldHearsNoMore) {
    make();
    // A weak pointer, so that the test itself does not keep the field alive.
    std::weak_ptr<PANRenderer> weak = renderer_;
    renderer_.reset();
    view_.reset();
    // Once the fixture's two references are gone nothing may still own the field, its notification
    // registrations included.
    EXPECT_TRUE(weak.expired());
    auto& center = plat::NotificationCenter::defaultCenter();
    center.post(NotificationName::DidPanValidationRulesShouldBeUpdated, nullptr, validationListInfo({}));
    center.post(NotificationName::DidInstallmentSelected, nullptr, associatedBrandInfo("VISA"));
    center.post(plat::ui::kDeviceOrientationDidChangeNotification);
    EXPECT_EQ(bound("brand"), "<none>");
}

class PanTestMode : public PanFixture {
protected:
    // A copy of the SDK bundle whose test-card file holds a card that fails the check digit.
    void SetUp() override {
        PanFixture::SetUp();
        namespace fs = std::filesystem;
        // The process id keeps test processes running at the same time out of each other's copy.
        bundle_ = fs::path(::testing::TempDir()) / ("cardnumber-bundle-" + std::to_string(::getpid()));
        // A leftover directory has to go first: without an overwrite option, copying onto existing
        // files is an error.
        fs::remove_all(bundle_);
        fs::copy(env->env().sdkBundleDir, bundle_, fs::copy_options::recursive);
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before a field can read it. The first number has a Luhn sum of 21 and fails the
        // check digit; the second has 30 and passes, and lists CB ahead of VISA.
        std::ofstream(bundle_ / "TestCardsFile.json") << R"({"cards": [{"brand": "VISA", "cards": [
            {"pan": "4000120000000017", "detail": "k", "brands": ["VISA"], "status": "accepted"},
            {"pan": "4970120000000012", "detail": "k", "brands": ["CB", "VISA"], "status": "accepted"}]}]})";
        env->env().sdkBundleDir = bundle_.string();
        env->fileSystem().mirror(bundle_.string());
    }
    void TearDown() override {
        // The environment still points to the copied bundle, so the fixture is taken down before
        // the directory is deleted.
        PanFixture::TearDown();
        std::filesystem::remove_all(bundle_);
    }
    std::filesystem::path bundle_;
};

TEST_F(PanTestMode, TestCardsAreValidWhateverTheRules) {
    make();
    renderer_->setActiveDNAMode(PaymentMode::test);
    // The same text is judged twice without being edited: the test-card file makes it valid, and
    // production falls back on the rules, which its Luhn sum of 21 does not satisfy.
    driver.type(text(), "4000120000000017");
    EXPECT_TRUE(renderer_->isValid());
    renderer_->setActiveDNAMode(PaymentMode::production);
    EXPECT_FALSE(renderer_->isValid());
    EXPECT_FALSE(inside().testBrandDetector());
}

TEST_F(PanTestMode, ForcedBrandsServeOnceAndProductionNeverUsesThem) {
    // The priority is the reverse of the test card's own order, and the forced brand is a third
    // one. Whichever source decides the active card can therefore be told from the result: CB
    // means the test-card file.
    make(PanOptions().withPriority({"VISA", "CB"}));
    renderer_->setActiveDNAMode(PaymentMode::test);
    renderer_->forceBrands(Names{"MASTERCARD"});
    driver.type(text(), "4970120000000012");
    renderer_->textFieldDidEndEditing(text());
    EXPECT_FALSE(inside().forcedBrands());  // consumed by the validity check
    // The display's own detection looks the number up: the test card's order, no sorting.
    EXPECT_EQ(renderer_->activeCard().brandName, "CB");
    ASSERT_EQ(renderer_->allowedBrandList().size(), 2u);
    EXPECT_EQ(renderer_->allowedBrandList()[0].brandName, "CB");
    EXPECT_FALSE(inside().btnBrandSelection()->isHidden());  // the choice is offered

    // A new field starts without a test-card detector, which makes this the production half of the
    // test although no mode is set.
    make();
    renderer_->forceBrands(Names{"MASTERCARD"});
    driver.type(text(), "4111111111111111");
    renderer_->textFieldDidEndEditing(text());
    EXPECT_TRUE(inside().forcedBrands());  // production: never consumed
    EXPECT_EQ(bound("brand"), "VISA");
}

// The card number is co-badged CB and VISA. Which brand becomes active and whether the user may
// choose both depend on the priority list: a choice needs a list that covers both brands, while
// one that names only VISA still makes it the active brand.
TEST_F(PanModes, PreferredBrandAndCoBrandChoice) {
    struct Case {
        std::optional<Names> priority;
        std::string active;
        bool choice;
    };
    const Case cases[] = {
        {Names{"VISA", "CB"}, "VISA", true},
        {std::nullopt, "CB", false},
        {Names{"VISA"}, "VISA", false},  // partial list: no choice
    };
    for (const auto& c : cases) {
        PanOptions options = PanOptions().withCards({"CB", "VISA"});
        // Assigned directly because withPriority() takes a plain list and could not pass on the
        // "no priority" of the second case.
        options.priority = c.priority;
        make(options);
        driver.type(text(), "4970100000000006");
        renderer_->textFieldDidEndEditing(text());
        EXPECT_EQ(renderer_->activeCard().brandName, c.active);
        EXPECT_EQ(bound("brand"), c.active);
        // The button, the tap on the logo and the logo's margin have to change together: with a
        // choice the margin goes from -10 to -30 and the tap is enabled.
        EXPECT_EQ(!inside().btnBrandSelection()->isHidden(), c.choice);
        EXPECT_EQ(inside().tapGestureRecognizer()->isEnabled(), c.choice);
        EXPECT_EQ(inside().activeCardMarginConstraint()->constraint().constant, c.choice ? -30 : -10);
    }
    // Choosing CB: shown, bound, reported; typing again goes back to the preferred brand.
    make(PanOptions().withCards({"CB", "VISA"}).withPriority({"VISA", "CB"}));
    driver.type(text(), "4970100000000006");
    renderer_->textFieldDidEndEditing(text());
    // The index counts in the allowed brands as sorted by priority, VISA then CB, so 1 is CB.
    renderer_->selectBrand(1);
    EXPECT_EQ(renderer_->activeCard().brandName, "CB");
    EXPECT_EQ(bound("brand"), "CB");
    EXPECT_EQ(delegate_->reports.back(), std::optional<std::string>("CB"));
    renderer_->selectBrand(7);  // out of the list: nothing
    EXPECT_EQ(renderer_->activeCard().brandName, "CB");
    // Typing the 6 again restores the same 16 digits, yet the choice of CB is not remembered:
    // detection starts over with the priority list. The button stays hidden because 16 digits are
    // below the maximum of 19 and editing has not ended again.
    driver.backspace(text());
    driver.type(text(), "6");
    EXPECT_EQ(renderer_->activeCard().brandName, "VISA");
    EXPECT_TRUE(inside().btnBrandSelection()->isHidden());
}

TEST_F(PanModes, LogoRowsAtThreeHundredTwentyPoints) {
    // Set before make(), because the rows are laid out for the screen's width when the view is
    // built.
    plat::ui::Screen::main().setBounds({0, 0, 320, 568});
    const Names twelve = {"VISA",     "MASTERCARD", "AMEX", "CB",    "JCB",   "DINERS",
                          "DISCOVER", "UNIONPAY",   "ELO",  "HIPER", "CABAL", "CARNET"};
    make(PanOptions().withCards(twelve));
    auto rows = inside().cardsLogoView()->arrangedSubviews();
    std::vector<size_t> sizes;
    for (const auto& row : rows) sizes.push_back(row->subviews().size());
    // Twelve logos at five a row give 5, 5 and 2.
    EXPECT_EQ(sizes, (std::vector<size_t>{5, 5, 2}));
    // The bottom constraint has to follow the last row; tied to an earlier one, it would leave the
    // rows below it out of the height.
    EXPECT_EQ(inside().cardLogoViewBottomConstraint()->constraint().secondItem.lock(), rows.back());

    // A category's brands replace the card list; DEFAULT takes a place in its row but shows no logo.
    make(PanOptions().withCards(twelve).withCategory({"VISA", "DEFAULT", "MASTERCARD"}));
    rows = inside().cardsLogoView()->arrangedSubviews();
    ASSERT_EQ(rows.size(), 1u);
    // Three names in the category, less DEFAULT, leave two logos.
    EXPECT_EQ(rows[0]->subviews().size(), 2u);
}

TEST_F(PanModes, ReferenceBrandIsLitForItsCoBrand) {
    make(PanOptions().withCards({"VISA", "VISA_ELECTRON", "MASTERCARD"}));
    // Searches the rows anew at each call, so it also works after a rotation has replaced them.
    // The -1 for "no such logo" cannot be mistaken for an alpha.
    const auto alphaOf = [this](const BrandEntry& brand) {
        for (const auto& row : inside().cardsLogoView()->subviews())
            for (const auto& logo : row->subviews())
                if (logo->tag() == brand.id) return logo->alpha();
        return -1.0;
    };
    EXPECT_EQ(alphaOf(Brand::kVisaBrand), 1.0);
    EXPECT_EQ(alphaOf(Brand::kMastercardBrand), 1.0);  // nothing typed: all lit
    EXPECT_EQ(alphaOf(Brand::kVisaElectronBrand), -1.0);  // no logo of its own: VISA stands for it
    // Four digits are enough to detect VISA_ELECTRON. It has no logo of its own, so VISA stays
    // fully lit in its place while MASTERCARD is dimmed to 0.3.
    driver.type(text(), "4026");
    EXPECT_EQ(renderer_->activeCard().brandName, "VISA_ELECTRON");
    EXPECT_EQ(alphaOf(Brand::kVisaBrand), 1.0);
    EXPECT_EQ(alphaOf(Brand::kMastercardBrand), 0.3);

    // Rotation rebuilds the rows and keeps the lighting.
    driver.rotate(plat::ui::DeviceOrientation::landscapeLeft);
    EXPECT_EQ(alphaOf(Brand::kMastercardBrand), 0.3);
}

}  // namespace
}  // namespace vemo::test
