/*
 * Tests the payment form screen as a whole: header texts, pay button, message banner, loading
 * overlay, keyboard avoidance, focus, test mode and card scanning. Tests either load the view
 * alone or present the screen in a window when taps, focus or dismissal matter, then act through
 * its methods, posted notifications or the driver. Much of the state meets in one place, the
 * constraint that pins the content's bottom, which the button, the banner and the keyboard all
 * move. Queued work and animations have to be drained or cut short before their results are
 * checked.
 */
#include "FormFixture.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/testing/FakeCardsRecognizer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "sdk/CardScanInterop.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/ListRenderer.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/Payment.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/ScanData.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/MessageView.h"
#include "tests/core/TempBundle.h"
#include "tests/support/TextFieldRendererTestAccess.h"

#include <thread>

namespace vemo::test {
namespace {

using plat::Any;
using plat::Dict;
using plat::Ref;
using plat::Weak;
namespace ui = plat::ui;

// Adds two readers for the content's bottom constraint, since most layout rules here come down to
// which view it targets, with what constant, and that there is one of it.
class FormScreenTest : public FormTest {
protected:
    // The view the content's bottom is pinned to, and the pin's constant.
    std::pair<ui::View*, double> contentPin() {
        const auto& handle = screen->keyboardAvoidance().contentBottomPin();
        // A missing or inactive pin gives a null view and -1, which matches none of the expected
        // pairs and so fails the comparison.
        if (!handle || !handle->isActive()) return {nullptr, -1};
        // The constraint refers to its target weakly, so it is locked and cast first; the raw
        // pointer returned serves for comparison while the screen keeps the view.
        auto target = std::dynamic_pointer_cast<ui::View>(handle->constraint().secondItem.lock());
        return {target.get(), handle->constraint().constant};
    }
    // Moving the pin must take the old one away. A count of 2 would mean two bottom constraints
    // pulling at the content at once.
    int activeContentPins() {
        int count = 0;
        for (const auto& c : ui::Layout::constraintsFor(*screen->contentView()))
            if (c->firstAttr == ui::Attribute::bottom) ++count;
        return count;
    }
};

// An order id, when given and not empty, decides the header text; otherwise the amount does. The
// button text and the amount label follow the amount alone: "0" or no amount means registering a
// card.
TEST_F(FormScreenTest, HeaderFollowsTheAmountOrderAndShop) {
    struct Case {
        std::optional<std::string> amount, currency, orderId;
        std::string orderText, button;
        bool amountHidden;
    };
    // In the last row "00" still counts as a payment, so the zero test is made on the text "0" and
    // not on a number. In the fourth row the order text wins although the button says register.
    const std::vector<Case> cases{
        {"1050", "EUR", "A-1", kLangOrder() + " A-1", kLangPayButton(), false},
        {"1050", "EUR", "", kLangPayment(), kLangPayButton(), false},
        {"0", "EUR", "", kLangRegisterHeader(), kLangRegisterButtonText(), true},
        {std::nullopt, "EUR", "R-2", kLangOrder() + " R-2", kLangRegisterButtonText(), true},
        {"00", std::nullopt, std::nullopt, kLangPayment(), kLangPayButton(), false},
    };
    for (const Case& c : cases) {
        screen = PaymentFormViewController::make();
        // The header is given before `view()` because the set-up that runs on load fills the
        // labels from it.
        screen->setHeader({.orderId = c.orderId,
                           .currency = c.currency,
                           .amount = c.amount,
                           .shopName = "Shop",
                           .isProductionMode = true});
        screen->view();
        EXPECT_EQ(screen->lbOrderId()->text(), c.orderText);
        EXPECT_EQ(screen->btnPay()->title(), c.button);
        EXPECT_EQ(screen->lbAmount()->isHidden(), c.amountHidden);
        EXPECT_EQ(screen->lbShopName()->text(), "Shop");
        // The button starts hidden whatever the header says; `disablePaymentCapability(true)` or a
        // banner brings it up later.
        EXPECT_TRUE(screen->btnPay()->isHidden());
        EXPECT_EQ(screen->view()->accessibilityIdentifier(), "paymentFormId");
        // The next round replaces `screen`, so each one is cleaned here while it can still be
        // reached.
        screen->cleanPaymentFormReference();
    }
}

TEST_F(FormScreenTest, SetUpRunsOnceHoweverOftenItIsAsked) {
    auto& center = plat::NotificationCenter::defaultCenter();
    screen = PaymentFormViewController::make();
    screen->viewDidLoad();  // as the saved-card generator did: loads the view, set-up inside
    // Counted after the first call, so the comparison covers just what a repeated set-up would
    // add.
    const size_t observers = center.observerCount();
    screen->viewDidLoad();
    EXPECT_EQ(center.observerCount(), observers);  // no second registration
    // Shows that the single registration works: the posted flag reaches the screen.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, autoFocusInfo(false));
    EXPECT_FALSE(screen->autoFocusEnabled());
    EXPECT_EQ(screen->viewMainContainer()->subviews().size(), 4u);  // one web view overlay, no second
}

// Walks one screen through the button's states in sequence, so each step relies on what the one
// before left. The content ends at the pay button plus 20 while the button shows, and at the
// save-card box while it is hidden.
TEST_F(FormScreenTest, PayButtonLooksAndContentPins) {
    loadScreen();
    auto pay = screen->btnPay();
    auto box = screen->doRegisterContainerView();
    // Hidden at start, the content ending at the hidden save-card box.
    EXPECT_TRUE(pay->isHidden());
    // The box is hidden too, so it adds no margin: the constant is 0 and not 20.
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(box.get()), 0.0));
    EXPECT_EQ(screen->keyboardAvoidance().relativeViewOffset(), 0.0);

    screen->disablePaymentCapability(true);  // in process: greyed
    EXPECT_FALSE(pay->isHidden());
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_EQ(pay->backgroundColor(), ThemeResource::getColorForTextPlaceHolder());
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(pay.get()), 20.0));
    // The address is kept to tell a kept pin from an equal new one; enabling must leave this very
    // handle in place.
    const auto* pin = screen->keyboardAvoidance().contentBottomPin().get();

    screen->enablePaymentCapability();  // colour and state only
    EXPECT_TRUE(pay->isEnabled());
    EXPECT_EQ(pay->backgroundColor(), ThemeResource::getSdkPrimaryColor());
    EXPECT_EQ(screen->keyboardAvoidance().contentBottomPin().get(), pin);

    // With false and no banner there is nothing to keep the button for, so it goes away instead of
    // turning grey.
    screen->disablePaymentCapability(false);  // no banner: hidden
    EXPECT_TRUE(pay->isHidden());

    // Sets up the other outcome of the same call: with a banner up, false leaves the button
    // visible but disabled.
    screen->showMessageView("Refused");
    screen->disablePaymentCapability(false);  // a banner keeps the button, greyed
    EXPECT_FALSE(pay->isHidden());
    EXPECT_FALSE(pay->isEnabled());

    // The overlay's removal belongs to disabling and not to enabling, so both are called with it
    // up.
    screen->showLoadingView();
    ASSERT_NE(screen->loadingView(), nullptr);
    screen->enablePaymentCapability();
    EXPECT_NE(screen->loadingView(), nullptr);  // enabling keeps the overlay
    screen->disablePaymentCapability(false);
    EXPECT_EQ(screen->loadingView(), nullptr);  // disabling always removes it
    EXPECT_EQ(activeContentPins(), 1);

    // With the keyboard up the pin adds its height; a hidden box leaves no margin.
    auto field = ui::ErrorTextField::make({20, 100, 200, 40});
    screen->view()->addSubview(field);
    // Must come before the keyboard event, which is ignored while no field is active.
    screen->keyboardAvoidance().setActiveField(field);
    // The keyboard covers 400 to 667, a height of 267, which is the amount the pin has to grow by.
    screen->keyboardAvoidance().keyboardDidShow(
        {ui::kKeyboardDidShowNotification, nullptr,
         Dict{{ui::kKeyboardFrameEndUserInfoKey, Any::opaque(ui::Rect{0, 400, 375, 267})}}});
    // The banner has to go first, or the next call would keep the button and leave the content
    // pinned to it instead of the box.
    screen->hideMessageView();
    screen->disablePaymentCapability(false);
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(box.get()), 267.0));
    EXPECT_EQ(screen->keyboardAvoidance().relativeViewOffset(), 0.0);
    box->setHidden(false);
    screen->disablePaymentCapability(false);
    // A visible box brings its margin of 20 back: 267 + 20 = 287. The relative offset holds the
    // margin without the keyboard, so it is 20.
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(box.get()), 287.0));
    EXPECT_EQ(screen->keyboardAvoidance().relativeViewOffset(), 20.0);
    EXPECT_EQ(activeContentPins(), 1);
}

// The amount is in minor units, so "1050" in EUR reads 10.50. An amount that is not a whole number
// of units, or has no currency, falls back to the plain text, and zero or no amount gives the
// registering text.
TEST_F(FormScreenTest, BusyTextFollowsTheAmount) {
    struct Case {
        std::optional<std::string> amount, currency, orderId;
        std::string want;
    };
    // The fallback is read by its key, so the comparison holds in whatever language the test runs.
    const std::string plain = LanguageUtil::getLocalizedStringForKey("kLangPaymentInProcessKey");
    const std::vector<Case> cases{
        {"0", "EUR", "A", kLangRegisterInProcesText()},
        {std::nullopt, std::nullopt, std::nullopt, kLangRegisterInProcesText()},
        {"1050", "EUR", "A-1", "Payment of 10.50 EUR for order A-1 in progress…"},
        {"1050", "EUR", "", "Payment of 10.50 EUR in progress…"},  // an empty order is none
        {"1050", "EUR", std::nullopt, "Payment of 10.50 EUR in progress…"},
        {"10.5", "EUR", "A", plain},
        {"1050", std::nullopt, "A", plain},
    };
    for (const Case& c : cases) {
        loadScreen();
        // Set after the view has loaded, which shows that the text is worked out when the overlay
        // is shown and not during set-up.
        screen->setHeader({.orderId = c.orderId, .currency = c.currency, .amount = c.amount, .shopName = {}});
        screen->showLoadingView();
        ASSERT_NE(screen->loadingView(), nullptr);
        EXPECT_EQ(screen->loadingView()->message(), c.want);
        // Kept so that the second call can be shown to reuse the overlay instead of stacking
        // another on it.
        auto first = screen->loadingView();
        screen->showLoadingView();
        EXPECT_EQ(screen->loadingView(), first);  // a second call changes nothing
        screen->hideLoadingView();
        EXPECT_EQ(screen->loadingView(), nullptr);
        EXPECT_TRUE(screen->autoFocusEnabled());
        screen->cleanPaymentFormReference();
    }
}

// Showing and hiding a banner each ask for a validation, even when the call changes little or
// nothing.
TEST_F(FormScreenTest, MessageBannerPinsTheContentAndAsksForValidation) {
    loadScreen();
    // Recording starts after the load, so requests posted during set-up would not be counted.
    recordValidations();
    // An empty message is replaced by the general error and, on a new line, the advice to retry.
    screen->showMessageView("");
    ASSERT_NE(screen->messageView(), nullptr);
    EXPECT_EQ(screen->messageView()->getMessage(), kLangGeneralErrorMsgText() + "\n" + kLangRetryMsgText());
    EXPECT_FALSE(screen->autoFocusEnabled());
    auto first = screen->messageView();
    screen->showMessageView("Second");
    EXPECT_EQ(screen->messageView(), first);  // one banner, the second text
    EXPECT_EQ(screen->messageView()->getMessage(), "Second");
    // The content stays pinned to the pay button while a banner is up; the room for the banner
    // goes into the constant, which is more than 80 instead of 20.
    auto [target, constant] = contentPin();
    EXPECT_EQ(target, screen->btnPay().get());
    EXPECT_GT(constant, 80);
    EXPECT_EQ(screen->keyboardAvoidance().relativeViewOffset(), constant);
    screen->hideMessageView();
    EXPECT_EQ(screen->messageView(), nullptr);
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(screen->btnPay().get()), 20.0));
    screen->hideMessageView();  // no banner: the validation is still asked for
    // Two shows and two hides give four requests, each saying that no payment is in process.
    EXPECT_EQ(validationPosts, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(activeContentPins(), 1);
}

// The screen is presented, not merely loaded, because the taps go through the driver and quitting
// has to dismiss it from the root.
TEST_F(FormScreenTest, PayAndQuitReachTheDelegate) {
    presentScreen();
    screen->showMessageView("Refused");
    // Makes the button tappable while the banner is still up, so that the tap can be seen to
    // remove it.
    screen->enablePaymentCapability();
    EXPECT_TRUE(driver.tap(*screen->btnPay()));
    // Paying clears the old refusal and turns the automatic focus off, so no field takes the
    // keyboard during the payment.
    EXPECT_EQ(screen->messageView(), nullptr);
    EXPECT_FALSE(screen->autoFocusEnabled());
    EXPECT_TRUE(driver.tap(*screen->btnTestForm()));
    EXPECT_TRUE(driver.tap(*screen->btnQuitPaymentView()));
    // Lets the dismissal finish before the root is asked what it still presents.
    drain();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"pay", "testCard", "cancel"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Two effects are kept apart: the content always grows by the keyboard's height once a field is
// active, but it scrolls just by the part of the field's holder that the keyboard covers.
TEST_F(FormScreenTest, KeyboardAvoidanceScrollsByTheHiddenPart) {
    loadScreen();
    // A height of 800 puts the keyboard, 300 high from 500, exactly at the bottom edge and keeps
    // the sums below round.
    screen->view()->setFrame({0, 0, 375, 800});
    screen->disablePaymentCapability(true);  // pinned to the pay button + 20
    // The field in its renderer's view, which also holds its name above it and its error below it.
    auto holder = ui::View::make({20, 560, 200, 40});  // bottom at 600
    // The field alone ends at 580, its holder at 600. Measuring the field would scroll by 80 and
    // end at 90, so the expected 110 proves that the holder is used.
    auto field = ui::ErrorTextField::make({0, 0, 200, 20});
    holder->addSubview(field);
    screen->view()->addSubview(holder);
    auto scroll = screen->scrollView();
    // A start other than 0 shows that the scroll is added to the present offset: 10 + 100 = 110.
    scroll->setContentOffset({0, 10});
    const Dict keyboard{{ui::kKeyboardFrameEndUserInfoKey, Any::opaque(ui::Rect{0, 500, 375, 300})}};
    // No active field: nothing.
    screen->keyboardAvoidance().keyboardDidShow({ui::kKeyboardDidShowNotification, nullptr, keyboard});
    EXPECT_FALSE(screen->keyboardAvoidance().keyboardSize().has_value());
    // A hide event without an earlier show must be harmless, since nothing was saved to go back
    // from.
    screen->keyboardAvoidance().keyboardDidHide(
        {ui::kKeyboardDidHideNotification, nullptr, std::nullopt});  // no saved offset
    EXPECT_FALSE(screen->keyboardAvoidance().keyboardSize().has_value());

    screen->keyboardAvoidance().setActiveField(field);
    screen->keyboardAvoidance().keyboardDidShow({ui::kKeyboardDidShowNotification, nullptr, keyboard});
    EXPECT_EQ(screen->keyboardAvoidance().keyboardSize(), (ui::Rect{0, 500, 375, 300}));
    // The button's margin of 20 plus the keyboard's 300.
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(screen->btnPay().get()), 320.0));
    // Ends the running animation at once, so that the offset read below is the final one.
    driver.cutShortAnimations(*screen->view());
    drain();
    EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 110}));  // 800 - 600 = 200, 300 - 200 = 100

    // Hiding clears the keyboard size, the saved offset and the active field and gives the pin its
    // 20 back, but leaves the scroll position alone.
    screen->keyboardAvoidance().keyboardDidHide({ui::kKeyboardDidHideNotification, nullptr, std::nullopt});
    driver.cutShortAnimations(*screen->view());
    drain();
    EXPECT_FALSE(screen->keyboardAvoidance().keyboardSize().has_value());
    EXPECT_FALSE(screen->keyboardAvoidance().lastOffset().has_value());
    EXPECT_EQ(screen->keyboardAvoidance().activeField(), nullptr);
    EXPECT_EQ(contentPin(), std::make_pair(static_cast<ui::View*>(screen->btnPay().get()), 20.0));
    EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 110}));  // no scroll back

    // A field high enough: the content still grows, nothing scrolls.
    holder->setFrame({20, 360, 200, 40});
    // Has to be set again because the hide above cleared it; the holder now ends at 400, which
    // leaves 400 free below it, more than the keyboard's 300.
    screen->keyboardAvoidance().setActiveField(field);
    screen->keyboardAvoidance().keyboardDidShow({ui::kKeyboardDidShowNotification, nullptr, keyboard});
    driver.cutShortAnimations(*screen->view());
    drain();
    EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 110}));
    EXPECT_EQ(contentPin().second, 320.0);
    EXPECT_EQ(activeContentPins(), 1);
}

// A list field that counts the openings of its list.
class CountingListRenderer : public ListRenderer {
public:
    using ListRenderer::ListRenderer;
    // Does not call the base class, so the opening is counted and no real list appears over the
    // screen.
    void buttonAction() override { ++opened; }
    int opened = 0;
};

// Focus moves when the automatic focus is on, the test autofill is off and a field carries the
// asked tag. Each condition is broken in turn while the first responder is watched.
TEST_F(FormScreenTest, FocusMovesOnlyWhenAllowed) {
    presentScreen();
    // The field and its binder must use the same name, and the binder writes into this screen's
    // payment data.
    auto field = [this](const char* name) {
        auto made = std::make_shared<Field>();
        made->fieldName = name;
        return std::make_pair(made, std::make_shared<Binder>(screen->paymentData(), name));
    };
    // Tags 301 and 302 are what `setFocusInRender` looks for; 303 is left free for the case
    // without a match.
    auto [plainField, plainBinder] = field("plain");
    auto textRenderer = TextFieldRenderer::make(plainField, plainBinder, 301);
    auto [listField, listBinder] = field("list");
    auto listRenderer = std::make_shared<CountingListRenderer>(listField, listBinder, 302);
    screen->updateRenderList({textRenderer, listRenderer});
    const auto plain = parts(*textRenderer).txtElement();
    const auto list = parts(*listRenderer).txtElement();
    // A reference, so later reads see the renderer's current count.
    int& opened = listRenderer->opened;

    auto& center = plat::NotificationCenter::defaultCenter();
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, autoFocusInfo(false));
    screen->setFocusInRender(301);
    EXPECT_EQ(driver.firstResponder(), nullptr);
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, autoFocusInfo(true));
    // The automatic focus is on again at this point, so the refusal below can come from the
    // autofill mode alone.
    screen->setIsInAutoFillForTestMode(true);
    screen->setFocusInRender(301);
    EXPECT_EQ(driver.firstResponder(), nullptr);
    screen->setIsInAutoFillForTestMode(false);
    screen->setFocusInRender(301);
    EXPECT_EQ(driver.firstResponder(), plain.get());
    // The field being edited turned the automatic focus off; a keystroke turns it on again.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, autoFocusInfo(true));
    screen->setFocusInRender(302);  // a drop-down field: focused and its list opened
    EXPECT_EQ(driver.firstResponder(), list.get());
    EXPECT_EQ(opened, 1);
    // An unknown tag leaves the focus where it was instead of clearing it.
    screen->setFocusInRender(303);  // no such field
    EXPECT_EQ(driver.firstResponder(), list.get());

    // The focus notification: the flag when it is a Bool, the active field always replaced.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, autoFocusInfo(false, plain));
    EXPECT_FALSE(screen->autoFocusEnabled());
    EXPECT_EQ(screen->keyboardAvoidance().activeField(), plain);
    // The 1 is an integer and not a Bool, so it is ignored; read as true it would switch the flag
    // on. With no field in the notification, the active field becomes null.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired, nullptr, Dict{{kIsAutoFocusEnabled, 1}});
    EXPECT_FALSE(screen->autoFocusEnabled());
    EXPECT_EQ(screen->keyboardAvoidance().activeField(), nullptr);
    // A notification without any content must leave the flag as it is too.
    center.post(NotificationName::DidChangeAutoFocusCapabilityRequired);
    EXPECT_FALSE(screen->autoFocusEnabled());
}

// A screen without a header is in test mode and shows the banner. The production screen must show
// none and must not react even when its test button is triggered directly.
TEST_F(FormScreenTest, TestBannerShowsAndBlinksInTestModeOnly) {
    screen = PaymentFormViewController::make();
    screen->view();
    EXPECT_FALSE(screen->testView()->isHidden());
    EXPECT_TRUE(screen->btnTestForm()->isEnabled());
    EXPECT_EQ(screen->nslyConstraintModeWork()->constant, 80);
    EXPECT_EQ(screen->lbWorkMode()->text(), kLangSDKWorkMode());
    // The banner lies on the screen's primary colour, under the header: its text takes the header
    // texts' colour.
    EXPECT_EQ(screen->lbWorkMode()->textColor(), ThemeResource::getSdkSecondaryColor());
    // Each round runs the queued step and ends its animation, so twenty of them carry the blinking
    // to its end. Full opacity and an empty queue afterwards show that it stops by itself.
    for (int i = 0; i < 20; ++i) {
        drain();
        driver.cutShortAnimations(*screen->view());
    }
    EXPECT_EQ(screen->btnTestForm()->alpha(), 1.0);
    EXPECT_EQ(plat::MainLoop::pendingCount(), 0u);
    // The variable is about to take the production screen, and this one still has its
    // registrations.
    screen->cleanPaymentFormReference();

    // Production: the nib's own state, untouched by the set-up: no banner, no room, no button.
    screen = PaymentFormViewController::make();
    // `presentScreen` sets the delegate just on a screen it makes itself, so one prepared here
    // needs it by hand.
    screen->setDelegate(delegate);
    PaymentFormHeader production;
    production.isProductionMode = true;
    // Given before presenting, because the view loads then and the set-up decides about the
    // banner.
    screen->setHeader(production);
    presentScreen();
    EXPECT_EQ(plat::MainLoop::pendingCount(), 0u);  // no blink queued
    EXPECT_TRUE(screen->testView()->isHidden());
    EXPECT_EQ(screen->nslyConstraintModeWork()->constant, 0);
    EXPECT_FALSE(screen->btnTestForm()->isEnabled());
    EXPECT_EQ(screen->btnTestForm()->superview(), screen->testView().get());  // hidden with the banner
    EXPECT_EQ(driver.find("testCards Button"), nullptr);
    EXPECT_EQ(driver.find("lbWorkModeId"), nullptr);
    EXPECT_FALSE(driver.tap(*screen->btnTestForm()));
    // Sends the action without the driver's checks, so the handler itself has to refuse: no
    // delegate call, no change of focus and nothing presented.
    screen->btnTestForm()->sendActions(ui::kTouchUpInside);  // forced past the disabled button
    drain();
    EXPECT_TRUE(screen->autoFocusEnabled());
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// Follows one screen through permission granted, scanner closed by quitting, scanner reused, card
// recognised and finally permission refused.
TEST_F(FormScreenTest, ScanGrantOpensTheScannerOnceDeniedShowsTheAlert) {
    // Installed before the screen exists, so that the scanner is found when the grant arrives.
    plat::FakeCardsRecognizerClass::install(env->frameworks());
    presentScreen();
    // An undecided status makes the screen ask and wait until the driver answers, so the state
    // before the answer can be checked.
    plat::camera::CaptureDevice::setAuthorizationStatus(plat::camera::AuthorizationStatus::notDetermined);
    // Starts in landscape so that the turn to portrait on opening is visible.
    ui::Device::current().setOrientation(ui::DeviceOrientation::landscapeLeft);
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
    drain();
    EXPECT_EQ(screen->cardScan().recognizer(), nullptr);
    // The answer goes through the camera queue and then the main queue; both must run, in this
    // order, before the scanner exists.
    driver.answerCameraRequest(true);
    driver.cameraQueue().runAll();
    drain();
    ASSERT_NE(screen->cardScan().recognizer(), nullptr);
    EXPECT_TRUE(screen->cardScan().isRecognizerViewOpen());
    EXPECT_FALSE(screen->autoFocusEnabled());
    EXPECT_EQ(ui::Device::current().orientation(), ui::DeviceOrientation::portrait);
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::kOrientationPortrait);

    // Quit while scanning closes the scanner only.
    EXPECT_TRUE(driver.tap(*screen->btnQuitPaymentView()));
    EXPECT_FALSE(screen->cardScan().isRecognizerViewOpen());
    // The same button cancels the payment when no scanner is open, so an empty list shows that the
    // tap stopped at the scanner.
    EXPECT_TRUE(delegate->calls.empty());

    // Kept to show that a second selection uses the same object and does not build another.
    auto bridge = screen->cardScan().recognizer();
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
    drain();
    EXPECT_EQ(screen->cardScan().recognizer(), bridge);  // reused

    auto data = std::make_shared<ScanData>();
    // A recognised card closes the scanner and hands the very same data object to the delegate.
    screen->cardScan().didRecognize(data);
    EXPECT_FALSE(screen->cardScan().isRecognizerViewOpen());
    ASSERT_EQ(delegate->scans.size(), 1u);
    EXPECT_EQ(delegate->scans[0], data);

    // Refused on another thread: the alert is built and shown on the main thread.
    plat::camera::CaptureDevice::setAuthorizationStatus(plat::camera::AuthorizationStatus::notDetermined);
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
    // Joined at once, so the answer comes from another thread but nothing runs alongside it, and
    // the outcome stays predictable.
    std::thread answer([&] { driver.answerCameraRequest(false); });
    answer.join();
    driver.cameraQueue().runAll();
    drain();
    // The cast gives null both when nothing is presented and when it is something other than an
    // alert, so the next check covers both.
    auto* alert = dynamic_cast<ui::AlertController*>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), kLangCameraDeniedMsgText());
}

TEST_F(FormScreenTest, ScreenReleasedBeforeTheGrantOpensNothing) {
    presentScreen();
    plat::camera::CaptureDevice::setAuthorizationStatus(plat::camera::AuthorizationStatus::notDetermined);
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidScanCardSelected);
    // Taken while the permission request is still open, to show that the waiting request does not
    // keep the screen alive.
    Weak<PaymentFormViewController> weak = screen;
    // The root holds the screen it presents, so it must be dismissed as well before the fixture's
    // reference is dropped.
    screen->dismissPaymentFormView();
    screen->cleanPaymentFormReference();
    screen.reset();
    drain();
    EXPECT_EQ(weak.lock(), nullptr);
    // The answer arrives after the screen has gone, and both queues are run so that its callback
    // really executes.
    driver.answerCameraRequest(true);
    driver.cameraQueue().runAll();
    drain();  // nothing to open, nothing crashes
}

TEST_F(FormScreenTest, ReleaseWritesItsLineOnlyWhenLoggingIsOn) {
    for (const char* activeLog : {"true", "false"}) {
        SCOPED_TRACE(activeLog);
        // Lives to the end of the round, so the setting still applies when the screen is released.
        // It is installed before the screen loads.
        TempBundle bundle(InfoEntries{{"ActiveLog", std::string(activeLog)}});
        bundle.install();
        loadScreen();
        screen->cleanPaymentFormReference();
        drain();
        // Empties the console, so that the later read holds just what the release itself wrote.
        env->console().take();
        Weak<PaymentFormViewController> released = screen;
        screen.reset();
        // Checked before the output: if something still held the screen, the release would not
        // have run and the empty text expected for "false" would prove nothing.
        ASSERT_TRUE(released.expired());
        EXPECT_EQ(env->console().take(),
                  std::string(activeLog) == "true" ? "PaymentFormVewController deinit call\n" : "");
    }
}

// There are no expectations here; the test passes when each size gets through. An empty screen,
// one barely larger than the margin of 20 and a very large one cover both ends.
TEST_F(FormScreenTest, OddScreenSizesLayOutWithoutACrash) {
    for (ui::Rect bounds : {ui::Rect{0, 0, 0, 0}, ui::Rect{0, 0, 20, 30}, ui::Rect{0, 0, 1366, 1024}}) {
        // Set before the load, so that the views are built for this size from the start.
        ui::Screen::main().setBounds(bounds);
        loadScreen();
        // Asks for more than the two small screens can hold, which makes the cap on the size work
        // at its limits.
        screen->authenticationPanel().setVisible(true, 390, 400);
        screen->showLoadingView();
        screen->showMessageView("x");
        // Called directly for one more layout pass with the web view, the loading overlay and the
        // banner all present.
        screen->viewDidLayoutSubviews();
        drain();
        screen->cleanPaymentFormReference();
    }
}

}  // namespace
}  // namespace vemo::test
