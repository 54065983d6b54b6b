// The form a generator builds and keeps in step: header, card number, render list, pay button,
// focus, fill-form, card scan, test-card fill, saved card.
#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/NotificationRecorder.h"
#include "sdk/Engine/PaymentForm/Generator/TestPaymentData.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Model/TestCard/TestCard.h"
#include "sdk/Util/Notifications.h"
#include "tests/generator/GeneratorFixture.h"

#include <thread>

namespace vemo::gentest {
namespace {

using Values = std::map<std::string, std::string>;

// An empty string becomes nullopt, so a test leaves out one piece of the scan by passing "" for
// it. The first character is read without a check, so a null pointer must not be passed.
plat::Ref<ScanData> scanData(const char* number, const char* name, const char* month, const char* year) {
    auto scan = std::make_shared<ScanData>();
    auto piece = [](const char* text) { return *text ? std::optional<std::string>(text) : std::nullopt; };
    scan->recognizedNumber = piece(number);
    scan->recognizedHolderName = piece(name);
    scan->recognizedExpireDateMonth = piece(month);
    scan->recognizedExpireDateYear = piece(year);
    return scan;
}

// With no argument the key is left out of the dictionary altogether. The value is an Any, so a
// test can also send something that is not a Bool, such as the number 1. The post goes through the
// default center, so it reaches each generator that is observing, not just one.
void postValidation(std::optional<plat::Any> inProcess = std::nullopt) {
    plat::Dict info;
    if (inProcess) info[kIsPaymentInProcessKey] = *inProcess;
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidPaymentFormValidationRequired, nullptr, info);
}

// The tag is that of the field being left: posting 302 should move the focus to 303. It is an Any
// so that a test can send a text in place of a number.
void postNextFocus(plat::Any tag) {
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidNextFocusRequired, nullptr,
                                                   plat::Dict{{kRenderTagValue, tag}});
}

using FormGeneration = GeneratorFixture;

// Checks what a card form holds before any brand is known, then repeats the header checks with
// changed DNA values on a second generator with a screen of its own.
TEST_F(FormGeneration, GenerateGivesHeaderValuesAndTheDefaultCardNumberField) {
    auto generator = makeCardGenerator();
    EXPECT_FALSE(generator->isPaymentFormOpen());
    generator->generate();
    EXPECT_TRUE(generator->isPaymentFormOpen());
    EXPECT_EQ(screen_->header.orderId, std::optional<std::string>(""));
    // The amount reaches the header as the plain integer text, with no decimal point or currency
    // sign.
    EXPECT_EQ(screen_->header.amount, std::optional<std::string>("1050"));
    EXPECT_EQ(screen_->header.currency, std::optional<std::string>("EUR"));
    EXPECT_EQ(screen_->header.shopName, std::optional<std::string>("Sim Shop"));
    EXPECT_FALSE(screen_->header.isProductionMode);  // mode "test" in lower case
    ASSERT_TRUE(screen_->pan);
    EXPECT_EQ(screen_->pan->field, dna_->getCardByName("DEFAULT")->getField("pan"));  // the very object
    EXPECT_EQ(screen_->pan->mode, PaymentMode::test);
    EXPECT_EQ(screen_->pan->cardNames, dna_->getCardNameList());
    // The whole map is compared, so any further entry put in by generate() would fail here.
    EXPECT_EQ(screen_->data->paymentInfoDict, (Values{{"brand", "DEFAULT"}}));
    EXPECT_TRUE(screen_->renderers.empty());

    // An amount of 0 must arrive as "0" and not be dropped as if it were absent. The second
    // generator shares the DNA but gets another screen, so screen_ keeps the header built from the
    // earlier values.
    dna_->setAmount(0);
    dna_->setOrderId("order-7");
    dna_->setMode("PRODUCTION");
    auto other = FakeFormScreen::make();
    auto second = PaymentFormCardGenerator::create(dna_, config_, successCompletion(), errorCompletion(),
                                                   [other] { return other; });
    second->generate();
    EXPECT_EQ(other->header.amount, std::optional<std::string>("0"));
    EXPECT_EQ(other->header.orderId, std::optional<std::string>("order-7"));
    EXPECT_TRUE(other->header.isProductionMode);
}

// Checks the built-in card-number field by itself first, then shows that generate() falls back to
// it when no card definition has one.
TEST_F(FormGeneration, DefaultCardNumberFieldWhenTheDnaHasNone) {
    auto field = PaymentFormCardGenerator::defaultPanField();
    EXPECT_EQ(field->fieldName, "pan");
    EXPECT_EQ(field->type, FieldType::PAN);
    EXPECT_EQ(field->isSensitive, std::optional<bool>(true));
    EXPECT_EQ(field->isRequired, std::optional<bool>(true));
    EXPECT_EQ(field->hidden, std::optional<bool>(false));
    ASSERT_EQ(field->validatorList.size(), 4u);
    // The casts give null for any other rule type, so both are asserted before their lengths are
    // read. The fixed indexes also pin the order of the rules.
    auto* min = dynamic_cast<VemoMinLengthRule*>(field->validatorList[0].get());
    auto* max = dynamic_cast<VemoMaxLengthRule*>(field->validatorList[1].get());
    ASSERT_TRUE(min && max);
    EXPECT_EQ(min->defaultLength, 10);
    EXPECT_EQ(max->defaultLength, 19);
    EXPECT_TRUE(dynamic_cast<VemoNonEmptyRule*>(field->validatorList[2].get()));
    EXPECT_TRUE(dynamic_cast<VemoLuhnRule*>(field->validatorList[3].get()));

    auto cards = dna_->cardList();
    // The list is a copy, but its elements refer to the DNA's own cards, so the erase changes what
    // the generator will see. It takes the first field of each card, which relies on "pan" coming
    // first in the fixture and on no field list being empty.
    for (auto& card : cards) card->fieldList.erase(card->fieldList.begin());  // no "pan" anywhere
    auto generator = makeCardGenerator();
    generator->generate();
    ASSERT_TRUE(screen_->pan);
    // Four rules are the mark of the built-in field checked above.
    EXPECT_EQ(screen_->pan->field->validatorList.size(), 4u);
}

// Follows one form through three reports: a brand with its own definition, a brand without one,
// and no brand at all.
TEST_F(FormGeneration, BrandReportsBuildAndEmptyTheRenderList) {
    auto generator = makeCardGenerator();
    generator->generate();
    // Created after generate(), so the counts below cover only what the brand reports post.
    plat::NotificationRecorder recorder;
    const std::string rulesName(NotificationName::DidPanValidationRulesShouldBeUpdated);

    generator->didBrandIdentificationSuccess(brand("VISA"));
    ASSERT_EQ(screen_->renderers.size(), 3u);
    EXPECT_EQ(screen_->lastCardBrand, "VISA");
    EXPECT_EQ(screen_->renderers[0].field->fieldName, "expiryDate");
    // Tags run upwards from 301 in list order. The focus tests rely on these numbers and use 300
    // as the tag just before the first field.
    EXPECT_EQ(screen_->renderers[0].tag, 301);
    EXPECT_EQ(screen_->renderers[1].tag, 302);
    EXPECT_EQ(screen_->renderers[2].tag, 303);
    ASSERT_EQ(recorder.count(rulesName), 1u);
    auto rules = readValidationList(*recorder.last(rulesName));
    ASSERT_TRUE(rules);
    // The lists hold references, so they are equal only if they share the same rule objects; rules
    // rebuilt with equal lengths would not pass.
    EXPECT_EQ(*rules, dna_->getCardByName("VISA")->getField("pan")->validatorList);  // the card's own rules

    generator->didBrandIdentificationSuccess(brand("CB"));  // no card definition: DEFAULT
    EXPECT_EQ(screen_->lastCardBrand, "DEFAULT");
    // Falling back to DEFAULT still posts rules, so the count goes from 1 to 2.
    EXPECT_EQ(recorder.count(rulesName), 2u);

    screen_->data->paymentInfoDict["securityCode"] = "123";
    // No brand empties the render list but posts no rules, so the count below stays at 2. Typed
    // values must survive, because the user may only be correcting a digit of the number.
    generator->didBrandIdentificationSuccess(std::nullopt);
    EXPECT_TRUE(screen_->renderers.empty());
    EXPECT_EQ(screen_->count("updateRenderList 0"), 1u);
    EXPECT_EQ(recorder.count(rulesName), 2u);
    EXPECT_EQ(screen_->data->paymentInfoDict.at("securityCode"), "123");  // kept for a later report
}

// Runs a table of steps against one generator. Each step starts from the render list and validity
// the one before it left, so the order of the rows matters.
TEST_F(FormGeneration, PayButtonFollowsTheRenderersAndTheCardNumberAlone) {
    auto generator = makeCardGenerator();
    generator->generate();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string button;
    };
    // The first two rows differ only in why there is nothing to render: a known card without
    // fields may be paid by its number alone, while no brand at all must not enable the button.
    const std::vector<Step> steps = {
        {"card without fields", [&] { generator->didBrandIdentificationSuccess(brand("PANONLY")); },
         "enablePaymentCapability"},
        // The number is edited again: no brand, empty list, and the pay button must go.
        {"number edited again", [&] { generator->didBrandIdentificationSuccess(std::nullopt); },
         "disablePaymentCapability false"},
        {"empty list, in process", [&] { postValidation(true); }, "disablePaymentCapability true"},
        {"VISA, all valid", [&] { generator->didBrandIdentificationSuccess(brand("VISA")); },
         "enablePaymentCapability"},
        {"second invalid",
         [&] {
             // This renderer stays invalid for the two rows that follow, which is why they also
             // expect the button to be disabled.
             screen_->renderers[1].valid = false;
             // The brand report and earlier checks asked about validity too, so the counter starts
             // again here. Renderer 0 then answers valid and renderer 1 invalid, which ends the
             // check after two questions.
             screen_->validityQuestions = 0;
             postValidation(false);
             EXPECT_EQ(screen_->validityQuestions, 2);  // the third is not asked
         },
         "disablePaymentCapability false"},
        {"in process is read as a Bool only", [&] { postValidation(plat::Any(1)); }, "disablePaymentCapability false"},
        {"in process true", [&] { postValidation(true); }, "disablePaymentCapability true"},
    };
    for (const auto& step : steps) {
        // Without this, a step that recorded nothing would be judged by the button call of the
        // step before it.
        screen_->clearCalls();
        step.act();
        ASSERT_FALSE(screen_->calls().empty()) << step.name;
        // Only the last call is compared, because a brand report also records its render list
        // update before it settles the button.
        EXPECT_EQ(screen_->calls().back(), step.button) << step.name;
    }
}

TEST_F(FormGeneration, FocusMovesToTheNextTagUnlessFillingAndAlwaysRevalidates) {
    auto generator = makeCardGenerator();
    generator->generate();
    generator->didBrandIdentificationSuccess(brand("VISA"));
    struct Case {
        plat::Any tag;
        bool autoFill;
        std::vector<std::string> calls;
    };
    // A number moves the focus to the tag one higher, so 302 gives 303 and 300 gives 301. The text
    // "302" is not taken as a number, and auto-fill holds the focus back; in both cases the button
    // is still settled again.
    const std::vector<Case> cases = {
        {302, false, {"setFocusInRender 303", "enablePaymentCapability"}},
        {300, false, {"setFocusInRender 301", "enablePaymentCapability"}},
        {"302", false, {"enablePaymentCapability"}},
        {302, true, {"enablePaymentCapability"}},
    };
    for (const auto& c : cases) {
        screen_->clearCalls();
        screen_->autoFill = c.autoFill;
        postNextFocus(c.tag);
        // The full list is compared, so this also fixes the order: focus first, then the pay
        // button.
        EXPECT_EQ(screen_->calls(), c.calls) << c.tag.description();
    }
}

// Passes a hand-made card straight to the render list step, with a date field between two text
// fields, so no brand report or DNA definition is involved.
TEST_F(FormGeneration, DateFieldLeavesATagGapAndIsReported) {
    auto generator = makeCardGenerator();
    generator->generate();
    // Only name and type matter here; the fields get no rules, so nothing else can influence the
    // list.
    auto text = [](const char* name, FieldType type) {
        auto f = std::make_shared<Field>(name, type, false, false, false, false, std::nullopt, std::nullopt,
                                         std::vector<plat::Ref<BaseRule>>{});
        return f;
    };
    Card card("X", {text("cardHolderName", FieldType::TEXT), text("birthDate", FieldType::DATE),
                    text("cardHolderMail", FieldType::TEXT)});
    generator->updateRenderListForCard(card);
    ASSERT_EQ(screen_->renderers.size(), 2u);
    // The skipped date field still uses up a tag: the third field is second in the list, yet its
    // tag is two above the first. A tag therefore cannot be worked out from the position in the
    // render list.
    EXPECT_EQ(screen_->renderers[1].tag - screen_->renderers[0].tag, 2);
    auto all = events();
    ASSERT_FALSE(all.empty());
    // The report is expected to be the newest event, so anything logged after the skipped field
    // would make this fail.
    EXPECT_EQ(all.back().message, "A field of type DATE is ignored by updateRenderListForCard");
    EXPECT_EQ(all.back().level, 2);
    EXPECT_EQ(all.back().logger, "VemoPaymentSDK.PaymentFormCardGenerator");
}

// Two generators with separate screens share the notification center, so one post must reach both
// while both live.
TEST_F(FormGeneration, EveryLiveGeneratorObservesAndAReleasedOneNoLonger) {
    auto first = makeCardGenerator();
    first->generate();
    auto otherScreen = FakeFormScreen::make();
    auto second = PaymentFormCardGenerator::create(dna_, config_, successCompletion(), errorCompletion(),
                                                   [otherScreen] { return otherScreen; });
    second->generate();
    // No brand has been reported, so both lists are empty and the post, which has no in-process
    // value, disables both buttons with false.
    postValidation();
    EXPECT_EQ(screen_->count("disablePaymentCapability false"), 1u);
    EXPECT_EQ(otherScreen->count("disablePaymentCapability false"), 1u);
    // This drops the test's only reference, so it also shows that observing does not keep a
    // generator alive. The test still holds otherScreen and can read its count, which stays at 1
    // while the first screen's goes to 2.
    second.reset();
    postValidation();
    EXPECT_EQ(screen_->count("disablePaymentCapability false"), 2u);
    EXPECT_EQ(otherScreen->count("disablePaymentCapability false"), 1u);
}

// The card-number renderer as the fake plays it: the typed number is bound without spaces; the
// auto-validation reports the brand when the number has 12 digits or more and then asks for the
// next field, like the real renderer.
void playCardNumberRenderer(FakeFormScreen& screen, const plat::Ref<PaymentFormCardGenerator>& generator,
                            std::vector<Values>* seenWhenTyped = nullptr) {
    // The hook is stored in the screen, so a strong reference here would keep the generator alive
    // as long as the screen has the hook.
    plat::Weak<PaymentFormCardGenerator> weak = generator;
    // A plain pointer is enough, since the hooks are members of the very screen it points to.
    FakeFormScreen* s = &screen;
    screen.onType = [s, seenWhenTyped](const std::string& number) {
        // The copy is taken before the number is bound, so a test sees exactly what the generator
        // had put into the payment data by the time it typed.
        if (seenWhenTyped) seenWhenTyped->push_back(s->data->paymentInfoDict);
        std::string bound;
        for (char c : number)
            if (c != ' ') bound += c;
        // An empty text binds nothing. Where a test expects an emptied "pan", the old number must
        // have been removed by the generator and not by this hook.
        if (!number.empty()) s->data->paymentInfoDict["pan"] = bound;
    };
    screen.onAutoValidation = [s, weak] {
        auto playing = weak.lock();
        // Reading through [] adds an empty "pan" entry if there is none. Its size of 0 then ends
        // the hook at the next check.
        const std::string number = s->data->paymentInfoDict["pan"];
        if (!playing || number.size() < 12) return;
        // The brand is VISA whatever the number is, so a test that needs another brand must report
        // it itself.
        playing->didBrandIdentificationSuccess(BrandEntry{0, "VISA", ""});
        // Outside auto-fill this would put the focus on tag 301, which is how the tests notice
        // whether the focus is really held.
        postNextFocus(300);
    };
}

// Fills the form from a given number and checks that the next-field request made by the played
// renderer is ignored meanwhile.
TEST_F(FormGeneration, FillFormTypesTheNumberWhileFocusIsHeld) {
    auto generator = makeCardGenerator();
    generator->generate();
    playCardNumberRenderer(*screen_, generator);
    generator->generateFillForm("4111 1111 1111 1111", std::vector<std::string>{"VISA"});
    EXPECT_EQ(screen_->data->paymentInfoDict.at("pan"), "4111111111111111");
    EXPECT_EQ(screen_->forcedBrands, std::vector<std::string>{"VISA"});
    EXPECT_EQ(screen_->count("typeInPanRender autofill"), 1u);
    EXPECT_EQ(screen_->count("executePanAutoValidation autofill"), 1u);
    EXPECT_EQ(screen_->renderers.size(), 3u);
    // rfind from position 0 works as a "starts with" test, so this rejects a focus call for any
    // tag.
    for (const auto& call : screen_->calls()) EXPECT_EQ(call.rfind("setFocusInRender", 0), std::string::npos) << call;
    // The flag must be down again afterwards, or the form would go on ignoring next-field requests
    // once the user types.
    EXPECT_FALSE(screen_->autoFill);

    // A marker value that the generator would have to overwrite if it treated a missing brand list
    // as an empty one.
    screen_->forcedBrands = {"kept"};
    generator->generateFillForm("");
    EXPECT_EQ(screen_->data->paymentInfoDict.at("pan"), "");
    EXPECT_EQ(screen_->forcedBrands, std::vector<std::string>{"kept"});  // no list given: left as it was
}

// Scans twice into the same form, first with all pieces and then without a year, so the second
// scan also meets the values left by the first.
TEST_F(FormGeneration, ScanReplacesTypedValuesAndFocusesTheFirstEmptyField) {
    auto generator = makeCardGenerator();
    generator->generate();
    std::vector<Values> seen;
    playCardNumberRenderer(*screen_, generator, &seen);
    screen_->data->paymentInfoDict["securityCode"] = "999";  // typed before the scan

    generator->didCardRecognizedByScan(scanData("4970100000000003", "JEAN DUPONT", "07", "27"));
    ASSERT_EQ(seen.size(), 1u);
    // The two-digit year 27 becomes 2027. The map must match in full, so the security code 999 has
    // to be gone. The brand is already VISA although the played renderer reports it only later, so
    // it comes from the handling of the scan.
    EXPECT_EQ(seen[0], (Values{{"pan", "4970100000000003"},
                               {"brand", "VISA"},
                               {"expiryDate", "07/2027"},
                               {"cardHolderName", "JEAN DUPONT"}}));
    // This has to come last: the fields are put in the list during auto-validation, and before
    // that there would be no empty field to find.
    EXPECT_EQ(screen_->calls().back(), "setFocusForFirstEmpty");
    EXPECT_EQ(screen_->renderers.size(), 3u);

    // An empty year: no expiry entry, and the focus goes to the first field still to fill.
    seen.clear();
    // The payment data still holds 07/2027 from the first scan, so the missing entry below shows
    // that the old date is removed and not kept beside the new number.
    generator->didCardRecognizedByScan(scanData("4970100000000003", "JEAN DUPONT", "07", ""));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].count("expiryDate"), 0u);
    EXPECT_EQ(screen_->calls().back(), "setFocusForFirstEmpty");
}

// The scan is reported from a second thread, and the main queue is run only when the test says so,
// which separates the report from its effect.
TEST_F(FormGeneration, ScanReportedOffTheMainThreadIsAppliedOnIt) {
    auto generator = makeCardGenerator();
    generator->generate();
    playCardNumberRenderer(*screen_, generator);
    auto scan = scanData("4970100000000003", "", "12", "2030");
    // The thread keeps its own references to the generator and the scan. Joining it at once means
    // the report has returned before the first check.
    std::thread scanner([generator, scan] { generator->didCardRecognizedByScan(scan); });
    scanner.join();
    // Nothing may be typed yet, as the work is still waiting on the main queue until drain() runs
    // it.
    EXPECT_EQ(screen_->count("typeInPanRender autofill"), 0u);
    env_->drain();
    EXPECT_EQ(screen_->count("typeInPanRender autofill"), 1u);
    // A year that already has four digits is used as it is.
    EXPECT_EQ(screen_->data->paymentInfoDict.at("expiryDate"), "12/2030");
    EXPECT_TRUE(screen_->offMainCalls().empty());
}

// Covers the choice of the card definition: the first brand of the test card that has one, or no
// change to the form values when none has.
TEST_F(FormGeneration, TestCardFillPutsTestValuesOfTheChosenCardDefinition) {
    auto generator = makeCardGenerator();
    generator->generate();
    generator->didTestCardFormSelected();
    ASSERT_EQ(screen_->count("presentTestCardForm"), 1u);
    for (const auto& testBrand : screen_->presentedTestBrands) EXPECT_NE(testBrand->brand.brandName, "DEFAULT");

    struct Case {
        std::vector<std::string> brands;
        Values beforeTyping;
    };
    // CB has no definition, so the first row takes VISA and a three-digit security code; AMEX gets
    // four digits. The "doRegister" entry shows whether old values were cleared: it is gone in the
    // first two rows and kept in the last.
    const std::vector<Case> cases = {
        {{"CB", "VISA"},
         {{"brand", "DEFAULT"},
          {"expiryDate", "01/2027"},
          {"securityCode", "123"},
          {"cardHolderName", TestPaymentData::kTestCardHolderName}}},
        {{"AMEX"},
         {{"brand", "DEFAULT"},
          {"expiryDate", "01/2027"},
          {"securityCode", "1234"},
          {"cardHolderName", TestPaymentData::kTestCardHolderName}}},
        // No card definition for the brand: nothing put in, nothing cleared.
        {{"DINERS"}, {{"brand", "DEFAULT"}, {"doRegister", "true"}}},
    };
    for (const auto& c : cases) {
        std::vector<Values> seen;
        // The hooks point to this round's list, so they must be set again before each round types
        // anything.
        playCardNumberRenderer(*screen_, generator, &seen);
        screen_->data->paymentInfoDict = {{"brand", "VISA"}, {"doRegister", "true"}};
        auto card = std::make_shared<TestCard>("4111111111111111", std::nullopt, "", c.brands);
        generator->didTestCardSelected(card);
        ASSERT_EQ(seen.size(), 1u);
        Values expected = c.beforeTyping;
        expected["pan"] = "4111111111111111";  // stored just before the typing
        EXPECT_EQ(seen[0], expected) << c.brands.front();
        // The forced brands are the card's full list, including those without a definition such as
        // CB.
        EXPECT_EQ(screen_->forcedBrands, c.brands);
    }
}

// Builds the form for a stored card whose fields are partly read-only, then checks that the
// read-only values are shown but not paid with.
TEST_F(FormGeneration, SavedCardFormShowsItsFieldsAndPaysWithoutReadOnlyValues) {
    // Starts from a copy, so the token gets a card object of its own to carry the read-only marks
    // and values set below.
    auto card = dna_->getCardByName("VISA")->copy();
    card->getField("pan")->readOnly = true;
    card->getField("pan")->value = "4111XXXXXXXX1111";
    card->getField("expiryDate")->readOnly = true;
    card->getField("expiryDate")->value = "12/2030";
    card->getField("cardHolderName")->readOnly = true;  // no value: no entry
    auto generator = makeTokenGenerator(std::make_shared<Token>("tok-42", card));
    // The holder name is read-only without a value, so generate() has to remove this old entry and
    // not just leave it alone.
    screen_->data->paymentInfoDict["cardHolderName"] = "stale";
    generator->generate();
    EXPECT_EQ(screen_->data->paymentInfoDict, (Values{{"brand", "VISA"},
                                                      {"paymentMethodToken", "tok-42"},
                                                      {"pan", "4111XXXXXXXX1111"},
                                                      {"expiryDate", "12/2030"}}));
    ASSERT_TRUE(screen_->tokenPan);
    EXPECT_EQ(screen_->tokenPan->brand.brandName, "VISA");
    EXPECT_EQ(screen_->count("loadViewHidingTestCardButton"), 1u);
    EXPECT_EQ(screen_->renderers.size(), 3u);

    screen_->data->paymentInfoDict["securityCode"] = "321";
    // The read-only number and expiry date go, while the typed security code stays. The brand and
    // the token stay too, although they belong to no field, since they identify the stored card.
    generator->filterPaymentData();
    EXPECT_EQ(screen_->data->paymentInfoDict,
              (Values{{"brand", "VISA"}, {"paymentMethodToken", "tok-42"}, {"securityCode", "321"}}));
    // Compares references: the token form hands back the screen's own data object, not a cleaned
    // copy of it.
    EXPECT_EQ(generator->cleanPaymentObjectOfValuesNotPresentInForm(), screen_->data);
}

}  // namespace
}  // namespace vemo::gentest
