/*
 * Checks the order in which view controllers load, appear, present and dismiss, and how they take
 * views from nibs. Screen_ objects write their callbacks into the fixture's one log, so comparing
 * that list checks the order across controllers. Presentation tests start with installRoot(),
 * which leaves a shown root and an empty log. An animated transition does part of its work inside
 * the call and the rest when drain() runs, so the expectations before and after drain() differ.
 * The nib tests register a builder or bind actions, then look at what reached a PanelOwner.
 */
#include "UiFixture.h"

#include "platform/testing/Driver.h"
#include "platform/testing/NibRegistryTestAccess.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibBinding.h"
#include "platform/ui/Window.h"

using namespace plat::ui;
using plat::Ref;
using plat::Weak;

namespace {

// Logs its lifecycle into a shared list: "<name>.<event>".
class Screen_ : public ViewController {
public:
    // The log is borrowed, so it must outlive the controller. Without a nib name the controller
    // gets a plain view.
    Screen_(std::string name, std::vector<std::string>* log, std::optional<std::string> nib = std::nullopt)
        : ViewController(std::move(nib)), name_(std::move(name)), log_(log) {}
    std::string className() const override { return "Screen_"; }
    void viewDidLoad() override {
        log_->push_back(name_ + ".didLoad");
        // Runs after the log entry, so a load started from inside the hook is logged after the
        // outer one.
        if (onLoad) onLoad(*this);
    }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }
    std::function<void(Screen_&)> onLoad;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class ControllerTest : public UiTest {
protected:
    // Controllers made here share the fixture's log. The style is set before the caller can
    // present the controller, as it decides whether the presenter gets callbacks too.
    Ref<Screen_> make(const std::string& name, ModalPresentationStyle style = ModalPresentationStyle::fullScreen) {
        auto c = std::make_shared<Screen_>(name, &log);
        c->setModalPresentationStyle(style);
        return c;
    }
    // A window whose root is a fresh "root" controller.
    Ref<Screen_> installRoot() {
        window = Window::make();
        auto root = make("root");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Drops the root's own load and appearance entries, so a test compares only what its
        // presentations add.
        log.clear();
        return root;
    }
    std::vector<std::string> log;
    Ref<Window> window;
    plat::Driver driver;
};

}  // namespace

// The view must count as loaded before viewDidLoad runs; otherwise the view() call in the hook
// would start another load and recurse. The single log entry shows that later view() calls reuse
// the first view.
TEST_F(ControllerTest, ViewLoadsOnceAndIsMarkedLoadedBeforeViewDidLoad) {
    auto c = make("a");
    View* seenInside = nullptr;
    bool loadedInside = false;
    c->onLoad = [&](Screen_& self) {
        loadedInside = self.isViewLoaded();
        seenInside = self.view().get();  // nested view(): same view, no second load
    };
    EXPECT_FALSE(c->isViewLoaded());
    auto v = c->view();
    EXPECT_TRUE(loadedInside);
    EXPECT_EQ(seenInside, v.get());
    EXPECT_EQ(c->view(), v);
    EXPECT_EQ(log, std::vector<std::string>{"a.didLoad"});
    EXPECT_EQ(v->frame().size, (Size{375, 667}));
}

// A direct viewDidLoad() does not create a view. The outer call logs and reaches depth 1, its
// view() finds nothing loaded and loads, which calls viewDidLoad again at depth 2. That inner
// view() returns the existing view, so the recursion stops with two entries.
TEST_F(ControllerTest, DirectViewDidLoadOnAnUnloadedControllerRunsANestedLoad) {
    auto c = make("a");
    int depth = 0, maxDepth = 0;
    c->onLoad = [&](Screen_& self) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        self.view();  // the set-up reads the view: loads it on the first (direct) call
        --depth;
    };
    c->viewDidLoad();
    EXPECT_EQ(log, (std::vector<std::string>{"a.didLoad", "a.didLoad"}));
    EXPECT_EQ(maxDepth, 2);
    EXPECT_TRUE(c->isViewLoaded());
}

// Loading, both "will" callbacks and the links between the controllers happen inside present();
// both "did" callbacks and the completion wait for drain(). Dismissal splits the same way: the
// link goes at once, while the form's view stays in the window until drain().
TEST_F(ControllerTest, FullScreenPresentationCallsBothSidesAndDefersTheDidCallbacks) {
    auto root = installRoot();
    auto form = make("form");
    bool completed = false;
    root->present(form, true, [&] { completed = true; });
    EXPECT_EQ(log, (std::vector<std::string>{"form.didLoad", "form.willAppear", "root.willDisappear"}));
    EXPECT_EQ(root->presentedViewController(), form.get());
    EXPECT_EQ(form->presentingViewController(), root.get());
    EXPECT_EQ(form->view()->window(), window.get());
    EXPECT_FALSE(completed);
    drain();
    EXPECT_TRUE(completed);
    EXPECT_EQ(log, (std::vector<std::string>{"form.didLoad", "form.willAppear", "root.willDisappear", "form.didAppear",
                                             "root.didDisappear"}));

    log.clear();
    completed = false;
    form->dismiss(true, [&] { completed = true; });
    EXPECT_EQ(root->presentedViewController(), nullptr);  // unlinked at once
    EXPECT_EQ(log, (std::vector<std::string>{"form.willDisappear", "root.willAppear"}));
    EXPECT_NE(form->view()->window(), nullptr);  // removed later
    drain();
    EXPECT_TRUE(completed);
    EXPECT_EQ(log, (std::vector<std::string>{"form.willDisappear", "root.willAppear", "form.didDisappear",
                                             "root.didAppear"}));
    EXPECT_EQ(form->view()->window(), nullptr);
    EXPECT_TRUE(driver.presentationWarnings().empty());
}

// The presenter stays visible under this style, so the log holds no root entries in either
// direction. Calling dismiss() on the presenter removes what it presents.
TEST_F(ControllerTest, OverCurrentContextLeavesThePresenterAlone) {
    auto root = installRoot();
    auto selector = make("selector", ModalPresentationStyle::overCurrentContext);
    root->present(selector, false);  // not animated: the did callbacks run at once
    EXPECT_EQ(log, (std::vector<std::string>{"selector.didLoad", "selector.willAppear", "selector.didAppear"}));
    log.clear();
    root->dismiss(false);
    EXPECT_EQ(log, (std::vector<std::string>{"selector.willDisappear", "selector.didDisappear"}));
}

// Here the selector is asked to dismiss itself. Because that unlinks it at once, root can present
// the form before the dismissal has finished, and one drain() completes both transitions without a
// warning.
TEST_F(ControllerTest, DismissThenPresentFromTheSameControllerWorks) {
    auto root = installRoot();
    auto selector = make("selector", ModalPresentationStyle::overCurrentContext);
    root->present(selector, true);
    drain();
    auto form = make("form");
    bool presented = false;
    selector->dismiss(true);
    root->present(form, true, [&] { presented = true; });
    drain();
    EXPECT_TRUE(presented);
    EXPECT_TRUE(driver.presentationWarnings().empty());
    EXPECT_EQ(driver.topViewController(), form.get());
    EXPECT_EQ(form->view()->window(), window.get());
    EXPECT_EQ(selector->view()->window(), nullptr);
}

// A controller presents one other at a time. The second request is dropped, not queued: its
// completion has still not run after drain(), and the chain stays at root plus "one", which is 2.
TEST_F(ControllerTest, PresentingTwiceIsRefusedWithAWarningAndNoCompletion) {
    auto root = installRoot();
    root->present(make("one"), false);
    bool called = false;
    root->present(make("two"), false, [&] { called = true; });
    drain();
    EXPECT_FALSE(called);
    ASSERT_EQ(driver.presentationWarnings().size(), 1u);
    EXPECT_EQ(driver.presentationChain().size(), 2u);
}

// Dismissing from root takes away both a and b, reducing the chain from 3 to 1. The topmost
// controller hears first, so the log starts with b.
TEST_F(ControllerTest, DismissingFromTheBottomRemovesTheWholeChain) {
    auto root = installRoot();
    auto a = make("a"), b = make("b");
    root->present(a, false);
    a->present(b, false);
    EXPECT_EQ(driver.presentationChain().size(), 3u);
    log.clear();
    root->dismiss(false);
    EXPECT_EQ(driver.presentationChain().size(), 1u);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(log.front(), "b.willDisappear");
}

// The handler looks at root's presented controller while it runs, which shows that the alert is
// unlinked before the handler is called. A title that matches no action returns false and leaves
// the alert up, so the following tap on "Settings" still works.
TEST_F(ControllerTest, AlertActionDismissesFirstThenRunsTheHandler) {
    auto root = installRoot();
    auto alert = AlertController::make("Camera", "Allow?");
    std::vector<std::string> seen;
    alert->addAction(AlertAction::make("Settings", AlertActionStyle::default_, [&](AlertAction& a) {
        seen.push_back(a.title());
        seen.push_back(root->presentedViewController() ? "still presented" : "dismissed");
    }));
    alert->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel));
    root->present(alert, true);
    drain();
    EXPECT_FALSE(driver.tapAlertAction("Nope"));
    EXPECT_TRUE(driver.tapAlertAction("Settings"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Settings", "dismissed"}));
    EXPECT_FALSE(driver.tapAlertAction("Cancel"));  // no alert left
}

// --- nibs ----------------------------------------------------------------------------------------

namespace {

// Owner for the "TestPanel" nib. It keeps what its callbacks saw, so a test can check the order of
// loading as well as the result.
class PanelOwner : public ViewController {
public:
    PanelOwner() : ViewController("TestPanel") {}
    std::string className() const override { return "PanelOwner"; }
    void closePanel() { ++closes; }
    void tapped(Button& sender) { tappedBy = &sender; }
    // Reads the outlet at this very moment: "none" would mean that the nib's outlets were
    // connected too late.
    void viewDidLoad() override { titleAtLoad = title.lock() ? *title.lock()->text() : "none"; }
    // Outlets are weak because the view tree owns the controls; they expire with it.
    Weak<Label> title;
    Weak<Button> close;
    int closes = 0;
    Button* tappedBy = nullptr;
    std::string titleAtLoad;
};

// Counts its awake calls, so both a missing call and a repeated one show up.
class AwakeLabel : public Label {
public:
    std::string className() const override { return "AwakeLabel"; }
    void awakeFromNib() override { ++awakened; }
    int awakened = 0;
};

}  // namespace

// The builder runs when owner->view() first needs the nib, not when it is registered. It returns
// only the root view, yet the title nested in it is awakened exactly once, so awakening reaches
// below the top-level objects.
TEST_F(ControllerTest, NibConnectsOutletsAndActionsThenAwakesAndTheOwnerLoadsIt) {
    Ref<AwakeLabel> created;
    NibRegistry::registerNib("TestPanel", typedNibBuilder<PanelOwner>([&](NibContext&, PanelOwner& owner) {
                                 auto root = View::make({0, 0, 300, 200});
                                 auto title = std::make_shared<AwakeLabel>();
                                 title->setText("Pay");
                                 auto close = Button::make(ButtonType::system, {10, 10, 44, 44});
                                 root->addSubview(title);
                                 root->addSubview(close);
                                 owner.setNibView(root);
                                 owner.title = title;
                                 owner.close = close;
                                 bindAction(*close, kTouchUpInside, owner, &PanelOwner::closePanel, "closePanel:");
                                 // Kept outside the builder because the owner's outlet is typed as
                                 // a plain Label and has no awake count.
                                 created = title;
                                 return std::vector<Ref<plat::Object>>{root};
                             }));
    auto owner = std::make_shared<PanelOwner>();
    auto view = owner->view();
    EXPECT_EQ(view->frame().size, (Size{300, 200}));
    EXPECT_EQ(owner->titleAtLoad, "Pay");  // outlets are set before viewDidLoad
    EXPECT_EQ(created->awakened, 1);
    ASSERT_TRUE(owner->close.lock());
    EXPECT_EQ(owner->close.lock()->actions(kTouchUpInside), std::vector<std::string>{"closePanel:"});
    EXPECT_TRUE(driver.tap(*owner->close.lock()));
    EXPECT_EQ(owner->closes, 1);
    // The registration would outlast this test, and its builder refers to the local `created`, so
    // it has to go before the test ends.
    NibRegistryTestAccess::unregister("TestPanel");
}

// Both bound signatures are covered: tapped() receives the control and closePanel() takes nothing.
// The owner's view is never asked for, so no nib is needed here.
TEST_F(ControllerTest, BoundActionsGetTheirControlAndRunOnlyWhileTheTargetLives) {
    auto owner = std::make_shared<PanelOwner>();
    auto button = Button::make(ButtonType::system, {0, 0, 44, 44});
    bindAction(*button, kTouchUpInside, *owner, &PanelOwner::tapped, "tapped:");
    bindAction(*button, kTouchUpInside, *owner, &PanelOwner::closePanel, "closePanel:");
    button->sendActions(kTouchUpInside);
    EXPECT_EQ(owner->tappedBy, button.get());
    EXPECT_EQ(owner->closes, 1);
    Weak<PanelOwner> weak = owner;
    // This was the only strong reference, so the expiry below proves that the bindings hold the
    // owner weakly.
    owner.reset();
    EXPECT_TRUE(weak.expired());  // the control does not keep its target
    button->sendActions(kTouchUpInside);  // nothing runs on the freed target
    // The names stay listed after the target is gone; only the calls are skipped.
    EXPECT_EQ(button->actions(kTouchUpInside), (std::vector<std::string>{"tapped:", "closePanel:"}));
}

// A missing nib is reported by an empty result instead of a throw. Each failed lookup adds its own
// entry, so the same name appears twice.
TEST_F(ControllerTest, MissingNibGivesNothingAndRecordsTheError) {
    EXPECT_EQ(Nib::named("NoSuchNib", nullptr), nullptr);
    EXPECT_TRUE(loadNib(nullptr, "NoSuchNib", nullptr).empty());
    EXPECT_EQ(NibRegistry::missingNibErrors(), (std::vector<std::string>{"NoSuchNib", "NoSuchNib"}));
    // A controller whose nib is missing falls back to a plain view.
    auto c = std::make_shared<Screen_>("x", &log, "NoSuchNib");
    EXPECT_NE(c->view(), nullptr);
}
