// The generators on the real payment form screen: the screen they build, and the 3-D Secure page
// answering through the screen's web view.
#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/NotificationRecorder.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormTokenGenerator.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormViewControllerScreen.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Util/Notifications.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/LibraryNibs.h"
#include "tests/generator/GeneratorFixture.h"
#include "tests/support/TestCardFormTestAccess.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo::gentest {
namespace {

// Runs the generators against the screen they build themselves, in a real window where focus or
// presentation matters. Calls go into the generator as the screen, the scanner or the 3-D Secure
// page would make them, and the checks read the resulting views, focus, bound values and reported
// outcomes. Process-wide state, such as notifications and the open drop-down, is shared between
// tests, so it is reset before and after each one. Work queued on main takes effect only after
// env_->drain().
class RealScreen : public GeneratorFixture {
protected:
    void SetUp() override {
        GeneratorFixture::SetUp();
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        registerLibraryNibs();
    }
    // The order matters. Screens and generator go first, then the drain runs the main-thread work
    // their release has queued, while the environment still exists. Only then is the process state
    // reset and the base fixture taken down.
    void TearDown() override {
        root_.reset();
        window_.reset();
        generator_.reset();
        env_->drain();
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        GeneratorFixture::TearDown();
    }

    // A card generator on the real screen, its view loaded.
    plat::Ref<PaymentFormViewController> generateRealForm() {
        // No screen factory is passed here, so the generator builds its real screen. The result is
        // null if that screen has another type, which callers must check.
        generator_ = PaymentFormCardGenerator::create(dna_, config_, successCompletion(), errorCompletion());
        auto screen = std::dynamic_pointer_cast<PaymentFormViewController>(generator_->generate());
        // Asking for the view loads it; the tests then reach the text fields, buttons and web view
        // that exist only from that point.
        if (screen) screen->view();
        return screen;
    }

    // Shows `screen` full screen over the key window's root screen (see makeKeyWindow).
    void presentFullScreen(const plat::Ref<plat::ui::ViewController>& screen) {
        screen->setModalPresentationStyle(plat::ui::ModalPresentationStyle::fullScreen);
        root_->present(screen, false);
        env_->drain();
    }
    // A new key window with a plain root screen, kept until the test ends.
    void makeKeyWindow() {
        window_ = plat::ui::Window::make();
        window_->makeKeyAndVisible();
        root_ = std::make_shared<plat::ui::ViewController>();
        window_->setRootViewController(root_);
    }

    plat::Ref<PaymentFormCardGenerator> generator_;
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> root_;
    plat::Driver driver_;
};

TEST_F(RealScreen, GenerateBuildsTheFormScreenWithTheHeaderValues) {
    auto screen = generateRealForm();
    ASSERT_TRUE(screen);
    // The cast is needed for the comparison: the generator has several base classes, and the
    // delegate's address is that of the PaymentFormDelegate part.
    EXPECT_EQ(screen->delegate().get(), static_cast<PaymentFormDelegate*>(generator_.get()));
    EXPECT_EQ(screen->header().orderId, std::optional<std::string>(""));
    EXPECT_EQ(screen->header().amount, std::optional<std::string>("1050"));
    EXPECT_EQ(screen->header().currency, std::optional<std::string>("EUR"));
    EXPECT_FALSE(screen->header().isProductionMode);
    EXPECT_TRUE(generator_->isPaymentFormOpen());
}

TEST_F(RealScreen, PageErrorMessageThroughTheWebViewEndsWithMob999) {
    auto screen = generateRealForm();
    ASSERT_TRUE(screen && screen->authenticationPanel().webView());
    // A page that asks not to be visible is loaded all the same, and its answer is written into
    // the page as JSON.
    generator_->onAuthenticationRequiredCompletion(
        plat::Dict{{"value", plat::Dict{{"target", plat::Dict{{"visible", false}}}}}});
    env_->drain();
    ASSERT_TRUE(screen->authenticationPanel().webView()->lastLoadedHtml());
    EXPECT_NE(screen->authenticationPanel().webView()->lastLoadedHtml()->find("\"visible\":false"), std::string::npos);

    // Delivers the message by the name the page would use, so the path from the web view's handler
    // to the generator is covered, and not just the generator's own method.
    driver_.deliverScriptMessage(*screen->authenticationPanel().webView(), "authenticationError",
                                 plat::Any("challenge refused"), {true, "null", std::nullopt});
    env_->drain();
    ASSERT_EQ(outcomes_->errors.size(), 1u);
    EXPECT_EQ(outcomes_->errors[0].error.errorCode(), "MOB_999");
    EXPECT_EQ(outcomes_->errors[0].error.detailErrorMessage(), "challenge refused");
    EXPECT_FALSE(generator_->isPaymentFormOpen());
}

TEST_F(RealScreen, TestCardButtonPresentsTheTestCardFormOverTheForm) {
    makeKeyWindow();
    auto screen = generateRealForm();
    ASSERT_TRUE(screen);
    presentFullScreen(screen);

    generator_->didTestCardFormSelected();
    env_->drain();
    auto* testCardForm = dynamic_cast<TestCardFormViewController*>(screen->presentedViewController());
    ASSERT_TRUE(testCardForm);
    // Proves that the chosen card will come back to this generator, again by comparing the address
    // of the right base part.
    EXPECT_EQ(parts(*testCardForm).delegate().get(), static_cast<TestCardFormDelegate*>(generator_.get()));
    EXPECT_EQ(testCardForm->modalPresentationStyle(), plat::ui::ModalPresentationStyle::fullScreen);
    EXPECT_FALSE(parts(*testCardForm).testBrandList().empty());
    // DEFAULT and PANONLY are brand entries without a real brand behind them, so they must not be
    // offered as test cards.
    for (const auto& testBrand : parts(*testCardForm).testBrandList()) {
        EXPECT_NE(testBrand->brand.brandName, "DEFAULT");
        EXPECT_NE(testBrand->brand.brandName, "PANONLY");
    }
    screen->dismiss(false);
    env_->drain();
}

TEST_F(RealScreen, ProductionFormShowsNoTestBannerAndRefusesTestCards) {
    // Set before the form is generated, because the screen takes its mode while it is being built.
    dna_->setMode("PRODUCTION");
    makeKeyWindow();
    auto screen = generateRealForm();
    ASSERT_TRUE(screen);
    presentFullScreen(screen);
    ASSERT_EQ(root_->presentedViewController(), screen.get());

    // Neither the banner nor its button is on show, and the banner takes no room.
    auto shown = [](plat::ui::View* view) {
        for (; view; view = view->superview())
            if (view->isHidden() || view->alpha() == 0) return false;
        return true;
    };
    EXPECT_FALSE(shown(screen->testView().get()));
    EXPECT_FALSE(shown(screen->btnTestForm().get()));
    EXPECT_FALSE(screen->btnTestForm()->isEnabled());
    EXPECT_EQ(screen->nslyConstraintModeWork()->constant, 0);

    // A tap cannot reach the button; forced through, by the screen or straight to the generator, it
    // opens nothing and fills nothing.
    const auto before = screen->paymentData()->paymentInfoDict;
    EXPECT_FALSE(driver_.tap(*screen->btnTestForm()));
    // Sends the button's action without a touch, which gets past the disabled state that stopped
    // the tap. The two calls that follow skip the screen altogether.
    screen->btnTestForm()->sendActions(plat::ui::kTouchUpInside);
    generator_->didTestCardFormSelected();
    generator_->didTestCardSelected(
        std::make_shared<TestCard>("4970100000000063", std::nullopt, "", std::vector<std::string>{"VISA"}));
    env_->drain();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->paymentData()->paymentInfoDict, before);
    EXPECT_EQ(parts(*screen->panRender()).txtElement()->textOrEmpty(), "");
    screen->dismiss(false);
    env_->drain();
}

TEST_F(RealScreen, SavedCardFormFocusesItsFirstEditableFieldOnceOnScreen) {
    using Values = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::vector<std::string> readOnly;  // besides the number
        bool listAt302;  // the field tagged 302 is a list
        int focusedTag;  // 0: nothing focused
        bool listOpen;
    };
    // The number is tagged 300 and read-only in each case, followed by 301 for expiry date, 302
    // for security code and 303 for holder name. With the expiry date read-only too, the focus
    // moves on to 302; with nothing editable, no field gets it. When 302 is a list, it is focused
    // and its drop-down opens.
    const Case cases[] = {
        {"300 and 301 read-only", {"expiryDate"}, false, 302, false},
        {"the first editable field is a list", {"expiryDate"}, true, 302, true},
        {"every field read-only", {"expiryDate", "securityCode", "cardHolderName"}, false, 0, false},
        {"only the number read-only", {}, false, 301, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, so that the fields made read-only in one case do not carry over to the
        // next through the shared configuration.
        auto card = dna_->getCardByName("VISA")->copy();
        card->getField("pan")->readOnly = true;
        card->getField("pan")->value = "4111XXXXXXXX1111";
        card->getField("expiryDate")->value = "12/2030";
        if (c.listAt302) {
            auto list = card->getField("securityCode");
            // Turning the field into a list also needs values to choose from, and the validators
            // meant for a typed code are removed.
            list->type = FieldType::LIST;
            list->values = Values{{"A", "a"}, {"B", "b"}};
            list->validatorList.clear();
        }
        for (const auto& name : c.readOnly) card->getField(name)->readOnly = true;

        makeKeyWindow();
        auto generator = PaymentFormTokenGenerator::create(std::make_shared<Token>("tok-42", card), dna_, config_,
                                                           successCompletion(), errorCompletion());
        auto screen = std::dynamic_pointer_cast<PaymentFormViewController>(generator->generate());
        ASSERT_TRUE(screen);
        presentFullScreen(screen);

        plat::ui::TextField* focused = driver_.firstResponder();
        // No first responder is read as 0, the value the table uses for "nothing focused".
        EXPECT_EQ(focused ? focused->tag() : 0, c.focusedTag);
        EXPECT_EQ(DropDownZQ::visibleDropDown() != nullptr, c.listOpen);
        // The open drop-down is found through a static call, so one left open would be seen by the
        // next case as its own.
        if (auto shown = DropDownZQ::visibleDropDown()) shown->hide();
        screen->dismiss(false);
        env_->drain();
    }
}

TEST_F(RealScreen, BrandReportsLayTheCardsRenderersOutAndServerErrorsMarkThem) {
    auto screen = generateRealForm();
    ASSERT_TRUE(screen);
    // Bound before the brand is known, while no renderer for it exists yet. The renderer made
    // later must pick the value up.
    screen->paymentData()->paymentInfoDict["cardHolderName"] = "Jean";
    generator_->didBrandIdentificationSuccess(brand("VISA"));
    ASSERT_EQ(screen->renderList().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ExpiryDateRenderer>(screen->renderList()[0]));
    std::vector<std::string> names;
    std::vector<int> tags;
    for (const auto& renderer : screen->renderList()) {
        names.push_back(renderer->getField()->fieldName);
        auto text = std::dynamic_pointer_cast<TextFieldRenderer>(renderer);
        ASSERT_TRUE(text);
        tags.push_back(parts(*text).txtElement()->tag());
    }
    // The order on screen and the tags go together: the tags continue from the number's 300, and
    // moving the focus from field to field relies on them.
    EXPECT_EQ(names, (std::vector<std::string>{"expiryDate", "securityCode", "cardHolderName"}));
    EXPECT_EQ(tags, (std::vector<int>{301, 302, 303}));
    // The new renderers show what is already bound.
    auto holder = std::dynamic_pointer_cast<TextFieldRenderer>(screen->renderList()[2]);
    EXPECT_EQ(parts(*holder).txtElement()->textOrEmpty(), "Jean");

    // The field is found by the name inside the detail message, so the error lands on the renderer
    // whose field is cardHolderName.
    generator_->setFieldInError(VemoError("PSP_002", "", "", "invalid parameter: cardHolderName (x)", false));
    EXPECT_TRUE(parts(*holder).txtElement()->errorText().has_value());

    // Reporting no brand removes the card's fields, but this is not the same as a brand paid with
    // the number alone, hence the second check.
    generator_->didBrandIdentificationSuccess(std::nullopt);
    EXPECT_TRUE(screen->renderList().empty());
    EXPECT_FALSE(screen->isPaymentWithPANOnly());
}

TEST_F(RealScreen, ScanOfANumberOfMaximumLengthReportsTheBrandOnceWhileFocusIsHeld) {
    makeKeyWindow();
    auto screen = generateRealForm();
    ASSERT_TRUE(screen && screen->panRender());
    presentFullScreen(screen);
    // Created after the form is on screen, so that the counts below leave out the notifications
    // sent while it was opening.
    plat::NotificationRecorder recorder;
    auto scan = std::make_shared<ScanData>();
    scan->recognizedNumber = "5018000000000000007";  // 19 digits: the default field's maximum length
    scan->recognizedExpireDateMonth = "07";
    scan->recognizedExpireDateYear = "27";
    generator_->didCardRecognizedByScan(scan);
    env_->drain();
    EXPECT_EQ(screen->paymentData()->paymentInfoDict.at("pan"), "5018000000000000007");
    EXPECT_EQ(screen->paymentData()->paymentInfoDict.at("expiryDate"), "07/2027");
    EXPECT_EQ(recorder.count(NotificationName::DidPanValidationRulesShouldBeUpdated), 1u);  // one brand report
    EXPECT_GE(recorder.count(NotificationName::DidNextFocusRequired), 1u);
    // Filling from a scan must not leave the screen in its autofill mode, or later typing would be
    // treated as part of the fill.
    EXPECT_FALSE(screen->isInAutoFillForTestMode());
    EXPECT_EQ(screen->renderList().size(), 3u);
    // The focus skips the valid expiry date and lands on the security code, still empty.
    auto securityCode = std::dynamic_pointer_cast<TextFieldRenderer>(screen->renderList()[1]);
    ASSERT_TRUE(securityCode);
    EXPECT_EQ(securityCode->getField()->fieldName, "securityCode");
    // The scan gives number and expiry date but no security code: 301 already holds the valid
    // 07/2027, so 302 is the first field still to be completed.
    EXPECT_EQ(driver_.firstResponder(), parts(*securityCode).txtElement().get());

    // An empty number empties "pan" and withdraws the brand: the card number stands alone again.
    generator_->didCardRecognizedByScan(std::make_shared<ScanData>());
    env_->drain();
    // The key must still exist with an empty value; at() would throw if the scan had removed it.
    EXPECT_EQ(screen->paymentData()->paymentInfoDict.at("pan"), "");
    EXPECT_TRUE(screen->renderList().empty());
}

}  // namespace
}  // namespace vemo::gentest
