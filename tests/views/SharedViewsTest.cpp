/*
 * Checks a help dialog, a busy overlay and an error banner against the simulated platform's views,
 * animations and layout constraints. The dialog tests present a chain of view controllers, show
 * the dialog over the last one, then move time forward to see when it is removed and whom it
 * tells. The overlay and banner tests set a text, ask the view to configure its constraints and
 * read the resulting constants through constraintOn() or the view's own height constraints.
 * Application, screen, device and nib registry are reached through shared accessors, so what a
 * test sets there is seen by the views without being passed to them.
 */
#include "sdk/View/HelperView.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/MessageView.h"

#include "platform/testing/NibRegistryTestAccess.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ThemeResource.h"
#include "tests/views/ViewsFixture.h"

namespace vemo::viewstest {
namespace {

using plat::ui::AnimationKind;
using plat::ui::Attribute;
using plat::ui::LayoutConstraint;
using plat::ui::View;

// Supplies the window from which a dialog finds its host. It stays null until presentChain() fills
// it, which gives the case without a host.
class AppDelegate : public plat::ui::ApplicationDelegate {
public:
    plat::Ref<plat::ui::Window> mainWindow;
    plat::Ref<plat::ui::Window> window() override { return mainWindow; }
};

// Counts the close calls and can run a hook inside the callback, so a test can look at the dialog
// at the very moment its delegate is told.
class Closed : public HelperDelegate {
public:
    int calls = 0;
    std::function<void()> onClose;
    void didHelperClosed() override {
        ++calls;
        if (onClose) onClose();
    }
};

// The builder constraint of `view` on `attribute` (first one), or null.
LayoutConstraint* constraintOn(View& view, Attribute attribute) {
    // The returned pointer does not own the constraint, so use it only while the view and its
    // layout are alive.
    for (auto& c : plat::ui::Layout::constraintsFor(view))
        if (c->firstAttr == attribute) return c.get();
    return nullptr;
}

class SharedViewsTest : public ViewsTest {
protected:
    // The delegate starts without a window, so a test that skips presentChain() shows its dialogs
    // with no host.
    void SetUp() override {
        ViewsTest::SetUp();
        plat::ui::Application::shared().setDelegate(delegate);
    }
    // root → presented → presented: the dialog's host is the last one.
    plat::ui::ViewController* presentChain() {
        delegate->mainWindow = keyWindow();
        auto root = std::make_shared<plat::ui::ViewController>();
        delegate->mainWindow->setRootViewController(root);
        auto second = std::make_shared<plat::ui::ViewController>();
        auto third = std::make_shared<plat::ui::ViewController>();
        root->present(second, false);
        second->present(third, false);
        drain();
        // The local references end here; third lives on because the window holds root and the
        // presenting controllers keep the chain alive.
        return third.get();
    }
    plat::Ref<HelperView> helper() {
        auto content = plat::ui::Label::make({0, 0, 100, 30});
        content->setText("help");
        return HelperView::make(content);
    }

    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

TEST_F(SharedViewsTest, ModalShowsInTheTopPresentedScreenAndLeavesAfterTheSpring) {
    auto* host = presentChain();
    // In clock mode the completions wait until the test moves time forward, which lets the checks
    // below look at the dialog halfway through closing.
    plat::ui::Animator::setMode(plat::ui::Animator::Mode::clock);
    // The only strong reference in the test is dropped at the end of the block, so locking this
    // afterwards proves that the host keeps a shown dialog alive.
    plat::Weak<HelperView> weak;
    {
        auto dialog = helper();
        weak = dialog;
        dialog->show(true);
        EXPECT_EQ(dialog->superview(), host->view().get());
        EXPECT_EQ(dialog->center(), host->view()->center());
        EXPECT_DOUBLE_EQ(dialog->backgroundView()->alpha(), 0.33) << "the block ran; the fade is recorded";
        EXPECT_EQ(dialog->dialogView()->center(), dialog->center());
    }
    // This is a reference to the driver's own list, so it grows as the test goes on: two records
    // from showing, four once the dismissal has started.
    auto& records = driver.animations();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, AnimationKind::basic);
    EXPECT_DOUBLE_EQ(records[0].duration, 0.33);
    EXPECT_EQ(records[1].kind, AnimationKind::spring);
    EXPECT_DOUBLE_EQ(records[1].duration, 0.33);
    EXPECT_DOUBLE_EQ(records[1].damping, 0.5);
    EXPECT_DOUBLE_EQ(records[1].velocity, 10);
    EXPECT_EQ(records[1].options, unsigned(plat::ui::kCurveEaseOut));

    auto dialog = weak.lock();
    ASSERT_TRUE(dialog) << "the host view holds the shown dialog";
    auto closed = std::make_shared<Closed>();
    bool inHostWhenTold = false;
    // The hook captures dialog by reference. A captured copy of the pointer would keep the dialog
    // alive through the delegate and defeat the final expired() check.
    closed->onClose = [&] { inHostWhenTold = dialog->superview() != nullptr; };
    dialog->setHelperDelegate(closed);
    ASSERT_NE(dialog->btnClose(), nullptr);
    EXPECT_TRUE(driver.tap(*dialog->btnClose()));
    EXPECT_EQ(closed->calls, 1);
    EXPECT_TRUE(inHostWhenTold) << "the delegate is told before the dismissal starts";
    ASSERT_EQ(records.size(), 4u);
    // Index 3 is the spring of the dismissal, after its fade at index 2. It is fully damped, so
    // the box leaves without the bounce it had with 0.5 when arriving.
    EXPECT_DOUBLE_EQ(records[3].damping, 1.0);
    EXPECT_DOUBLE_EQ(dialog->backgroundView()->alpha(), 0);
    // The centre ends half a box height below the view, which puts the box's top edge exactly on
    // the view's bottom edge. With a 667-point view and a 200-point box that is 767, and the top
    // lies at 667.
    EXPECT_DOUBLE_EQ(dialog->dialogView()->center().y,
                     dialog->frame().height() + dialog->dialogView()->frame().height() / 2);

    // Second tap and a rotation during the closing animation: nothing more.
    driver.tap(*dialog->btnClose());
    // Rotation also closes the dialog, so it must respect the same closing state as the button;
    // otherwise the delegate would be told twice and a second pair of animations would start.
    plat::ui::Device::current().setOrientation(plat::ui::DeviceOrientation::landscapeLeft);
    EXPECT_EQ(closed->calls, 1);
    EXPECT_EQ(records.size(), 4u) << "no second dismissal";

    // The two steps bracket the spring's 0.33 seconds: at 0.32 the dialog must still be there, at
    // 0.34 it must be gone.
    advance(0.32);
    EXPECT_NE(dialog->superview(), nullptr) << "still shown during the spring";
    advance(0.02);
    EXPECT_EQ(dialog->superview(), nullptr) << "removed in the spring's completion";
    // This is the test's last strong reference, so a dialog that survives it is held by something
    // left over, such as an animation block or an observer.
    dialog.reset();
    EXPECT_TRUE(weak.expired()) << "released once removed";
}

TEST_F(SharedViewsTest, ModalWithoutHostAndWithoutAnimation) {
    // No window: added nowhere; dismissing still animates and removes nothing.
    auto lonely = helper();
    lonely->show(false);
    EXPECT_EQ(lonely->superview(), nullptr);
    EXPECT_DOUBLE_EQ(lonely->backgroundView()->alpha(), 0.33);
    lonely->dismiss(true);
    // Both records belong to dismiss(true), so show(false) recorded none.
    EXPECT_EQ(driver.animations().size(), 2u);
    // Lets the hostless dismissal finish before the second half builds its window and controllers.
    drain();

    auto* host = presentChain();
    auto dialog = helper();
    dialog->show(false);
    EXPECT_EQ(dialog->superview(), host->view().get());
    EXPECT_DOUBLE_EQ(dialog->backgroundView()->alpha(), 0.33) << "at once";
    dialog->dismiss(false);
    EXPECT_EQ(dialog->superview(), nullptr) << "removed at once";
    // The animated dismissal fades this to 0, but the immediate one only removes the dialog and
    // leaves 0.33 from showing.
    EXPECT_DOUBLE_EQ(dialog->backgroundView()->alpha(), 0.33) << "background untouched";
}

TEST_F(SharedViewsTest, HelperClosesOnRotationAndCutShortDismissalStillRemoves) {
    presentChain();
    auto dialog = helper();
    auto closed = std::make_shared<Closed>();
    dialog->setHelperDelegate(closed);
    dialog->show(true);
    // Completes the opening animations, so the rotation meets a dialog that is fully shown and the
    // animations cut short below are those of the closing.
    drain();
    plat::ui::Device::current().setOrientation(plat::ui::DeviceOrientation::landscapeLeft);
    EXPECT_EQ(closed->calls, 1);
    EXPECT_TRUE(dialog->isClosing());
    // The removal hangs on the spring's completion. It must also happen when the spring is
    // interrupted, or the dialog would stay over its host and block it.
    driver.cutShortAnimations(*dialog);
    drain();
    EXPECT_EQ(dialog->superview(), nullptr);
}

TEST_F(SharedViewsTest, HelperBoxLayoutAndLooks) {
    auto content = plat::ui::Label::make({0, 0, 100, 30});
    auto dialog = HelperView::make(content);
    const auto screen = plat::ui::Screen::main().bounds();
    EXPECT_EQ(dialog->frame(), screen);
    ASSERT_NE(dialog->contentView(), nullptr);
    ASSERT_NE(dialog->containerView(), nullptr);
    EXPECT_EQ(content->superview(), dialog->contentView());

    auto* top = constraintOn(*content, Attribute::top);
    auto* left = constraintOn(*content, Attribute::left);
    auto* right = constraintOn(*content, Attribute::right);
    ASSERT_TRUE(top && left && right);
    EXPECT_EQ(top->constant, 20);
    EXPECT_EQ(left->constant, 20) << "absolute left, also right-to-left";
    // The offset is added to the right edge of the other item, so an inset of 20 points on this
    // side is negative.
    EXPECT_EQ(right->constant, -20);
    EXPECT_EQ(right->secondAttr, Attribute::right);
    EXPECT_EQ(constraintOn(*content, Attribute::height), nullptr) << "the content sizes itself";
    auto* areaBottom = constraintOn(*dialog->contentView(), Attribute::bottom);
    ASSERT_TRUE(areaBottom);
    // The area's bottom follows the content's bottom. Together with the absence of a height
    // constraint, this lets the box grow with whatever content it is given.
    EXPECT_EQ(areaBottom->secondItem.lock(), content);
    auto* boxBottom = constraintOn(*dialog->containerView(), Attribute::bottom);
    auto* boxTop = constraintOn(*dialog->containerView(), Attribute::top);
    ASSERT_TRUE(boxBottom && boxTop);
    EXPECT_EQ(boxBottom->constant, 50);
    // This offset centres the box vertically: half the screen less half the box. On a 667-point
    // screen a 200-point box would start at 333.5 − 100 = 233.5.
    EXPECT_DOUBLE_EQ(boxTop->constant, screen.height() * 0.5 - dialog->containerView()->bounds().height() * 0.5);

    EXPECT_EQ(dialog->containerView()->layer().borderWidth, 1);
    EXPECT_EQ(dialog->containerView()->layer().borderColor, ThemeResource::getColorForDisableComponents());
    auto* close = dialog->btnClose();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibilityIdentifier(), "btnCloseHelperViewId");
    EXPECT_EQ(close->title(), kLangCloseCVVHelperViewText());
    EXPECT_EQ(close->titleLabel().font()->pointSize, 15) << "no theme font: the nib's font stays";
    // This is the value before show(); showing brings it to 0.33, as the modal tests check.
    EXPECT_DOUBLE_EQ(dialog->backgroundView()->alpha(), 0.6);
    EXPECT_EQ(dialog->backgroundView()->superview(), dialog.get());
}

// Heights come from the fixed text metrics: a grapheme is half the point size wide, a line 1.2 ×
// the point size high. The busy label is 15 points (7.5 per grapheme, lines of 18), wrapped at the
// screen width − 50; the banner label 14 points (7 per grapheme, lines of 16.8) at the width − 30.
TEST_F(SharedViewsTest, BusyOverlayHeightsFollowTheMeasuredText) {
    // textHeight is the height of the text alone; the checks add the fixed paddings to it.
    struct Case {
        const char* name;
        double screenWidth;
        std::string text;
        double textHeight;
    };
    // On the 375-point screen the limit is 325 points: 43 graphemes take 322.5 and fit, 44 take
    // 330 and need a second line, so 36. At 414 points the limit is 364, and 48 graphemes take
    // 360.
    const Case cases[] = {
        {"one line", 375, "Payment in process", 18},
        {"empty text", 375, "", 0},
        {"43 graphemes fit 325 points", 375, std::string(43, 'x'), 18},
        {"44 graphemes wrap at 325 points", 375, std::string(44, 'x'), 36},
        {"two lines by line break", 375, "Payment\nin process", 36},
        {"wider screen", 414, std::string(48, 'x'), 18},
        {"emoji and right-to-left", 375, "\xF0\x9F\x92\xB3 \xD8\xAF\xD9\x81\xD8\xB9", 18},
    };
    for (const Case& c : cases) {
        // Must come before the overlay is built and configured, since its frame and the wrapping
        // width are both taken from the screen.
        plat::ui::Screen::main().setBounds({0, 0, c.screenWidth, 667});
        auto root = View::make({0, 0, c.screenWidth, 667});
        auto parent = View::make({0, 0, 50, 50});  // narrow: the width comes from the screen
        root->addSubview(parent);
        auto overlay = std::make_shared<LoadingView>(plat::ui::Screen::main().bounds());
        overlay->customizeView(c.text);
        // Overlay and parent are siblings under root, which gives the constraint between them a
        // common ancestor.
        root->addSubview(overlay);
        overlay->configureConstrainsForView(*parent);
        ASSERT_NE(overlay->lbMessage(), nullptr) << c.name;
        EXPECT_EQ(overlay->lbMessage()->text(), c.text) << c.name;
        // The label's constraint includes 30 points of padding and the container's 80, so one line
        // of 18 gives 48 and 98.
        EXPECT_DOUBLE_EQ(overlay->nslcMessageHeigth()->constant, c.textHeight + 30) << c.name;
        EXPECT_DOUBLE_EQ(overlay->nslcContainerViewHeigth()->constant, c.textHeight + 80) << c.name;
        EXPECT_EQ(overlay->containerView()->layer().shadowRadius, 5) << c.name;
        auto* leftMargin = constraintOn(*overlay->contentRoot(), Attribute::leftMargin);
        ASSERT_NE(leftMargin, nullptr) << c.name;
        EXPECT_EQ(leftMargin->secondItem.lock(), parent) << c.name;
        EXPECT_EQ(overlay->frame(), plat::ui::Screen::main().bounds()) << "the overlay keeps its frame";
    }
}

TEST_F(SharedViewsTest, BusyOverlayColoursAndItsIndicatorSpinningAsItsLayoutLeavesIt) {
    auto overlay = std::make_shared<LoadingView>(plat::ui::Screen::main().bounds());
    overlay->configureConstrainsForView(*View::make());  // before customizeView: nothing to do
    overlay->customizeView("Busy");
    EXPECT_EQ(overlay->lbMessage()->textColor(), ThemeResource::getSdkPrimaryColor());
    EXPECT_EQ(overlay->loadingIndicator()->color(), ThemeResource::getSdkPrimaryColor());
    // Nothing in this test starts the indicator, so it must already be spinning once the overlay
    // has been customized.
    EXPECT_TRUE(overlay->loadingIndicator()->isAnimating());
    EXPECT_EQ(overlay->containerView()->backgroundColor(), ThemeResource::getColorForBackground());
}

TEST_F(SharedViewsTest, BannerHeightAndPlace) {
    struct Case {
        const char* name;
        // With nullopt the test never calls setMessageText(), so the banner is measured as it was
        // made.
        std::optional<std::string> text;
        double textHeight;
    };
    // The limit is 345 points: 49 graphemes take 343 and fit, 50 take 350 and wrap. Two lines of
    // 16.8 make 33.6, whether they come from wrapping or from a line break.
    const Case cases[] = {
        {"no text", std::nullopt, 0},
        {"one line", "Card refused (149)", 16.8},
        {"49 graphemes fit 345 points", std::string(49, 'x'), 16.8},
        {"50 graphemes wrap", std::string(50, 'x'), 33.6},
        {"message and retry text", "An error occurred\nPlease retry", 33.6},
    };
    for (const Case& c : cases) {
        auto content = View::make({0, 0, 375, 900});
        auto pay = plat::ui::Button::make(plat::ui::ButtonType::system, {20, 500, 335, 44});
        content->addSubview(pay);
        // The frame is only 30 points wide and has no height. Measuring against it would wrap even
        // the short message, so the one-line case shows that another width is used.
        auto banner = MessageView::make({0, 0, 30, 0});
        if (c.text) banner->setMessageText(*c.text);
        content->addSubview(banner);
        // The text is set before this call because the heights are worked out here. The returned
        // value equals the container's height, so a caller can make room for the banner: 46.8 for
        // one line, 30 with no text.
        const double returned = banner->configureConstrainsForMsgView(*pay, *content);
        EXPECT_DOUBLE_EQ(returned, c.textHeight + 30) << c.name;
        // Unlike the busy overlay, the label's constraint holds the bare text height and only the
        // container adds the 30 points.
        EXPECT_DOUBLE_EQ(banner->nslcMessageHeigth()->constant, c.textHeight) << c.name;
        EXPECT_DOUBLE_EQ(banner->nslcContainerViewHeigth()->constant, c.textHeight + 30) << c.name;
        EXPECT_EQ(banner->getMessage(), c.text) << c.name;
        auto* root = banner->contentRoot();
        auto* top = constraintOn(*root, Attribute::top);
        auto* width = constraintOn(*root, Attribute::width);
        auto* centre = constraintOn(*root, Attribute::centerX);
        ASSERT_TRUE(top && width && centre) << c.name;
        EXPECT_EQ(top->secondItem.lock(), pay);
        EXPECT_EQ(top->secondAttr, Attribute::bottom);
        EXPECT_EQ(top->constant, 30);
        EXPECT_EQ(width->secondItem.lock(), content);
        // The banner is 20 points narrower than the content, so 355 here, and centred on the
        // button rather than on the content.
        EXPECT_EQ(width->constant, -20);
        EXPECT_EQ(centre->secondItem.lock(), pay);
        EXPECT_EQ(banner->frame(), plat::ui::Rect(0, 0, 30, 0));
        EXPECT_EQ(banner->lbMessage()->textColor(), ThemeResource::getColorForTextError());
        EXPECT_EQ(banner->containerView()->layer().cornerRadius, 5) << "shadowed";
    }
}

TEST_F(SharedViewsTest, MissingNibsLeaveEmptyViewsWithoutCrashing) {
    for (const char* name : {"HelperView", "LoadingView", "MessageView"})
        plat::ui::NibRegistryTestAccess::unregister(name);
    // Registered again by the next load unless a test has its own: keep them away for this test.
    plat::ui::NibRegistry::registerNib("HelperView",
                                       [](plat::ui::NibContext&) { return std::vector<plat::Ref<plat::Object>>{}; });
    plat::ui::NibRegistry::registerNib("LoadingView",
                                       [](plat::ui::NibContext&) { return std::vector<plat::Ref<plat::Object>>{}; });
    plat::ui::NibRegistry::registerNib("MessageView",
                                       [](plat::ui::NibContext&) { return std::vector<plat::Ref<plat::Object>>{}; });
    auto dialog = helper();
    EXPECT_EQ(dialog->btnClose(), nullptr);
    // The dialog was never shown and has neither a button nor a delegate, so closing must cope
    // with all of these at once.
    dialog->closeHelperView();
    auto overlay = std::make_shared<LoadingView>(plat::ui::Screen::main().bounds());
    overlay->customizeView("x");
    overlay->configureConstrainsForView(*View::make());
    auto banner = MessageView::make({0, 0, 30, 0});
    banner->setMessageText("x");
    // With no label to hold it, the text just set is dropped, and the getter reports no message.
    EXPECT_EQ(banner->getMessage(), std::nullopt);
    // Without a loaded layout the result is 0 rather than the 30 points of padding, so a caller
    // reserves no room for a banner that cannot appear.
    EXPECT_EQ(banner->configureConstrainsForMsgView(*View::make(), *View::make()), 0);
    // Takes the empty nibs out again so that later tests do not load them. The checks above use
    // EXPECT, which carries on after a failure; an ASSERT would return early and skip this step.
    for (const char* name : {"HelperView", "LoadingView", "MessageView"})
        plat::ui::NibRegistryTestAccess::unregister(name);
}

}  // namespace
}  // namespace vemo::viewstest
