/*
 * Checks how the view tree orders, searches, converts and updates its views. Each test builds a
 * small tree by hand and reads the result back through the public calls. The appearance test also
 * needs a window, because entering one is what triggers the replay, and the display pass test
 * needs the main loop, because layout and constraint requests wait there for the next pass. UiTest
 * supplies that loop and resets process-wide state before and after each test, so an appearance
 * value registered here does not reach the next one.
 */
#include "UiFixture.h"

#include "platform/dispatch/MainLoop.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace plat::ui;
using plat::Ref;

namespace {

Ref<View> tagged(int tag, Rect frame = {}) {
    auto v = View::make(frame);
    v->setTag(tag);
    return v;
}

}  // namespace

using ViewTree = UiTest;

TEST_F(ViewTree, AddingKeepsBackToFrontOrderAndReAddingBringsToFront) {
    auto root = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    root->addSubview(a);  // re-add: front
    // Re-adding moves a instead of inserting it twice: the order becomes b, c, a and the count
    // stays 3.
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], b);
    EXPECT_EQ(root->subviews()[2], a);
    // Turns b, c, a into a, b, c. The insert at index 0 below then moves c, already a child, which
    // gives c, a, b.
    root->sendSubviewToBack(*a);
    EXPECT_EQ(root->subviews()[0], a);
    root->insertSubview(c, 0);
    EXPECT_EQ(root->subviews()[0], c);

    // Adding a view owned elsewhere moves it.
    auto other = View::make();
    // No explicit removal comes first: taking a new superview drops b from root, which keeps only
    // c and a.
    other->addSubview(b);
    EXPECT_EQ(b->superview(), other.get());
    EXPECT_EQ(root->subviews().size(), 2u);

    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());
}

TEST_F(ViewTree, ViewWithTagChecksSelfThenDepthFirstInSubviewOrder) {
    auto root = tagged(7);
    auto first = tagged(1);
    auto deep = tagged(5);
    auto second = tagged(5);
    first->addSubview(deep);
    root->addSubview(first);
    root->addSubview(second);

    EXPECT_EQ(root->viewWithTag(7), root.get());  // itself first
    // deep lies one level lower than second, yet first's whole subtree is searched before its
    // sibling. A breadth-first search would return second here.
    EXPECT_EQ(root->viewWithTag(5), deep.get());  // depth-first: the first subtree wins
    EXPECT_EQ(root->viewWithTag(42), nullptr);
    EXPECT_EQ(second->viewWithTag(5), second.get());
}

TEST_F(ViewTree, HitTestFindsFrontMostVisibleInteractiveView) {
    auto root = View::make({0, 0, 100, 100});
    auto back = View::make({0, 0, 50, 50});
    auto front = View::make({0, 0, 50, 50});
    auto child = View::make({10, 10, 10, 10});
    root->addSubview(back);
    root->addSubview(front);
    back->addSubview(child);

    // (5, 5) lies in both back and front, and front wins because it was added later. (80, 80)
    // misses both and falls to root itself, while (150, 5) is outside root and gives null.
    EXPECT_EQ(root->hitTest({5, 5}, nullptr), front.get());
    EXPECT_EQ(root->hitTest({80, 80}, nullptr), root.get());
    EXPECT_EQ(root->hitTest({150, 5}, nullptr), nullptr);

    // One way of taking front out of hit testing, with the step that restores it, so that each
    // round tests a single cause.
    struct Case {
        const char* what;
        std::function<void()> block;
        std::function<void()> undo;
    };
    // The alpha of 0.005 is small but not zero, so a hit test that skipped only fully transparent
    // views would fail the last case.
    std::vector<Case> cases = {
        {"hidden", [&] { front->setHidden(true); }, [&] { front->setHidden(false); }},
        {"interaction off", [&] { front->setUserInteractionEnabled(false); },
         [&] { front->setUserInteractionEnabled(true); }},
        {"transparent", [&] { front->setAlpha(0.005); }, [&] { front->setAlpha(1); }},
    };
    for (auto& c : cases) {
        c.block();
        // With front out of the way the search goes down into back: child covers 10 to 20 on both
        // axes, so it takes (15, 15), while (5, 5) misses it and stops at back.
        EXPECT_EQ(root->hitTest({15, 15}, nullptr), child.get()) << c.what;
        EXPECT_EQ(root->hitTest({5, 5}, nullptr), back.get()) << c.what;
        c.undo();
    }
}

TEST_F(ViewTree, ConvertSumsOriginsAndSubtractsScrollOffsets) {
    auto window = Window::make({0, 0, 375, 667});
    auto container = View::make({10, 20, 300, 600});
    auto scroll = ScrollView::make({5, 5, 200, 200});
    auto field = View::make({30, 400, 100, 40});
    window->addSubview(container);
    container->addSubview(scroll);
    scroll->addSubview(field);
    scroll->setContentOffset({0, 300});

    // x is 30 + 5 + 10 = 45 and y is 400 - 300 + 5 + 20 = 125, the 300 being the scroll offset. A
    // null target means window coordinates.
    EXPECT_EQ(field->convert(Rect(0, 0, 100, 40), nullptr), Rect(45, 125, 100, 40));
    EXPECT_EQ(field->convert(Rect(0, 0, 100, 40), container.get()), Rect(35, 105, 100, 40));
    // The opposite direction, from ancestor to descendant: 35 - 5 - 30 = 0 across, and 105 - 5 +
    // 300 - 400 = 0 down.
    EXPECT_EQ(container->convert(Rect(35, 105, 1, 1), field.get()), Rect(0, 0, 1, 1));
    // The scroll offset is held as the origin of the bounds, which is what the conversion
    // subtracts.
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 300}));
    // Transforms are not applied.
    container->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(field->convert(Rect(0, 0, 100, 40), nullptr), Rect(45, 125, 100, 40));
}

TEST_F(ViewTree, RemovingASubtreeResignsItsFirstResponderFirst) {
    // Counts the end of editing and checks the tree from inside the callback, the only moment at
    // which the order of resigning and detaching can be seen.
    struct Delegate : TextFieldDelegate {
        int ended = 0;
        void textFieldDidEndEditing(TextField& f) override {
            ++ended;
            // Still in the tree while didEnd runs.
            EXPECT_NE(f.superview(), nullptr);
        }
    };
    auto root = View::make();
    auto box = View::make();
    auto field = TextField::make();
    auto delegate = std::make_shared<Delegate>();
    field->setDelegate(delegate);
    root->addSubview(box);
    box->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The removed view is the field's parent, not the field, so the removal has to look for the
    // first responder in the whole subtree.
    box->removeFromSuperview();
    EXPECT_EQ(delegate->ended, 1);
    EXPECT_FALSE(field->isEditing());
}

TEST_F(ViewTree, EndEditingResignsOnlyInsideTheSubtree) {
    auto root = View::make();
    auto left = View::make(), right = View::make();
    auto field = TextField::make();
    root->addSubview(left);
    root->addSubview(right);
    left->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The result is true although right holds no editing field: having nothing to resign counts as
    // success, and the field under left keeps its focus.
    EXPECT_TRUE(right->endEditing(true));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(root->endEditing(true));
    EXPECT_FALSE(field->isEditing());
}

// --- appearance ----------------------------------------------------------------------------------

namespace {
// A view with one property that takes part in appearance, plus records of setter calls and window
// changes for the test to read.
class Tile : public View {
public:
    using View::View;
    std::string className() const override { return "Tile"; }
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) {
        // Reports the property under the name the appearance entry uses. That is how a value set
        // by the owner is told from an unset one, so the two names must match.
        notePropertySet("rowHeight");
        rowHeight_ = h;
        ++setterCalls;
    }
    // Runs on leaving a window as well as on entering one, so the list holds true for an entry and
    // false for an exit.
    void didMoveToWindow() override { windowMoves.push_back(window() != nullptr); }
    int setterCalls = 0;
    std::vector<bool> windowMoves;

private:
    double rowHeight_ = 30;
};
}  // namespace

TEST_F(ViewTree, AppearanceIsReplayedOnEnteringAWindowExceptExplicitValues) {
    appearance<Tile>().set("rowHeight", &Tile::setRowHeight, 45.0);
    appearance<View>().set("backgroundColor", &View::setBackgroundColor, std::optional<Color>(Color::white()));

    auto plain = std::make_shared<Tile>();
    auto custom = std::make_shared<Tile>();
    custom->setRowHeight(60);
    auto holder = View::make();
    holder->addSubview(plain);
    holder->addSubview(custom);
    EXPECT_EQ(plain->rowHeight(), 30);  // nothing until a window

    auto window = Window::make();
    // Only holder is added, but the replay and the window callback reach its subviews too. holder
    // itself gets the white background from the entry registered for View.
    window->addSubview(holder);
    EXPECT_EQ(plain->rowHeight(), 45);
    EXPECT_EQ(plain->setterCalls, 1);  // through the instance's own setter
    EXPECT_EQ(custom->rowHeight(), 60);  // set explicitly: left alone
    EXPECT_EQ(holder->backgroundColor(), Color::white());
    EXPECT_EQ(plain->windowMoves, std::vector<bool>{true});

    // Last value wins; a replayed value is not "explicit", so the next entry replays again.
    appearance<Tile>().set("rowHeight", &Tile::setRowHeight, 50.0);
    holder->removeFromSuperview();
    window->addSubview(holder);
    EXPECT_EQ(plain->rowHeight(), 50);
    EXPECT_EQ(plain->windowMoves, (std::vector<bool>{true, false, true}));

    plat::testing::resetProcessState();
    EXPECT_FALSE(appearance<Tile>().has("rowHeight"));
}

// --- display pass --------------------------------------------------------------------------------

namespace {
// Each kind of pass asks for the other kind, so a loop that served new requests within the same
// pass would never finish.
class Greedy : public View {
public:
    using View::View;
    std::string className() const override { return "Greedy"; }
    void updateConstraints() override {
        View::updateConstraints();
        ++constraintPasses;
        setNeedsLayout();
    }
    void layoutSubviews() override {
        ++layoutPasses;
        setNeedsUpdateConstraints();  // asks again every time: must not loop
    }
    int constraintPasses = 0;
    int layoutPasses = 0;
};
}  // namespace

TEST_F(ViewTree, OneDisplayPassPerDrainAndRequestsDuringItWait) {
    auto window = Window::make();
    auto view = std::make_shared<Greedy>();
    window->addSubview(view);
    view->setNeedsUpdateConstraints();
    // Each request raised during a pass waits for the next one, so the ping-pong advances one
    // step per drain instead of looping.
    plat::MainLoop::drain();
    // Only the constraint request was flagged, and the layout it asked for is still pending. The
    // counts then alternate: constraints, layout, constraints, and layout again in the direct pass
    // at the end.
    EXPECT_EQ(view->constraintPasses, 1);
    EXPECT_EQ(view->layoutPasses, 0);
    plat::MainLoop::drain();
    EXPECT_EQ(view->constraintPasses, 1);
    EXPECT_EQ(view->layoutPasses, 1);
    plat::MainLoop::drain();
    EXPECT_EQ(view->constraintPasses, 2);
    EXPECT_EQ(view->layoutPasses, 1);
    plat::MainLoop::runDisplayPass();
    EXPECT_EQ(view->constraintPasses, 2);
    EXPECT_EQ(view->layoutPasses, 2);
}

TEST_F(ViewTree, LayoutIfNeededRunsFlaggedViewsTopDown) {
    std::vector<std::string> order;
    struct Logged : View {
        // Points at the test's order vector, which is declared before the views and so outlives
        // them.
        std::vector<std::string>* log;
        std::string name;
        Logged(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        std::string className() const override { return "Logged"; }
        void layoutSubviews() override { log->push_back(name); }
    };
    auto parent = std::make_shared<Logged>(&order, "parent");
    auto child = std::make_shared<Logged>(&order, "child");
    auto idle = std::make_shared<Logged>(&order, "idle");
    parent->addSubview(child);
    parent->addSubview(idle);
    // Uses up the layout requests left over from building the tree, so that the log, cleared next,
    // shows only what is flagged below.
    parent->layoutIfNeeded();
    order.clear();
    // child is flagged before parent, yet parent is laid out first: the order comes from the tree,
    // not from the requests. idle is not flagged and is skipped.
    child->setNeedsLayout();
    parent->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    // The pass above cleared the flags, so a second call lays out nothing and the log stays at two
    // entries.
    parent->layoutIfNeeded();
    EXPECT_EQ(order.size(), 2u);
}
