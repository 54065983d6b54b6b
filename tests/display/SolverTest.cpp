// The recorded constraints solved by the display's own solver in a real window, frames
// written back into the views: one table of layouts (relations between siblings, to the
// superview, between views in different branches of the tree, margins, priorities, stack views,
// frames of views laid out by hand, scroll offsets, right to left), then the solver following
// changed constants, deactivation and text measured with the real fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/display/Display.h"
#include "platform/display/DisplayLog.h"
#include "platform/display/ViewSolver.h"
#include "platform/layout/ViewConstraints.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/PassWait.h"
#include "tests/support/display/ToolkitCriticals.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override { plat::testing::resetProcessState(); }
    void TearDown() override { plat::testing::resetProcessState(); }
    // A 400×300 window shown on the display, with a root view filling it.
    Ref<View> root() {
        window_ = Window::make({0, 0, 400, 300});
        auto view = View::make({0, 0, 400, 300});
        window_->addSubview(view);
        return view;
    }
    // Shows the window and waits for the display pass a shown window gets by itself (nothing else
    // runs the main loop here), in which the solver ran.
    void solve() {
        const auto passes = plat::display::Display::displayPasses();
        window_->makeKeyAndVisible();
        ASSERT_TRUE(waitForDisplay([&] {
            return plat::display::Display::displayPasses() > passes && plat::display::Display::solveCount(*window_) > 0;
        })) << "the shown window got no display pass";
    }
    plat::TestEnv env_;
    DisplayScope display_;
    Ref<Window> window_;
};

struct Case {
    const char* name;
    // Builds the views under the root; returns the view whose frame is checked.
    std::function<Ref<View>(View& root)> build;
    Rect expected;
};

TEST_F(SolverTest, RecordedConstraintsBecomeFrames) {
    ASSERT_TRUE(display_.started());
    const std::vector<Case> cases = {
        {"edges to the superview, height at least a weak 10",
         [](View& root) {
             auto v = View::make();
             root.addSubview(v);
             Layout::make(*v, [&](Maker& m) {
                 m.top().equalTo(root).offset(15);
                 m.leading().equalTo(root).offset(20);
                 m.trailing().equalTo(root).offset(-20);
                 m.height().equalTo(44);
             });
             return v;
         },
         {20, 15, 360, 44}},
        {"half a sibling's width, below it",
         [](View& root) {
             auto a = View::make(), b = View::make();
             root.addSubview(a);
             root.addSubview(b);
             Layout::make(*a, [&](Maker& m) {
                 m.top().equalTo(root);
                 m.left().equalTo(root);
                 m.width().equalTo(300);
                 m.height().equalTo(40);
             });
             auto w = LayoutConstraint::make(b, Attribute::width, Relation::equal, a, Attribute::width, 0.5, 0);
             auto t = LayoutConstraint::make(b, Attribute::top, Relation::equal, a, Attribute::bottom, 1, 8);
             root.addConstraints({w, t});
             Layout::make(*b, [&](Maker& m) {
                 m.left().equalTo(root).offset(10);
                 m.height().equalTo(20);
             });
             return b;
         },
         {10, 48, 150, 20}},
        {"the stronger of two priorities wins",
         [](View& root) {
             auto v = View::make();
             root.addSubview(v);
             auto strong =
                 LayoutConstraint::make(v, Attribute::width, Relation::equal, {}, Attribute::notAnAttribute, 1, 100);
             strong->priority = 750;
             auto weak =
                 LayoutConstraint::make(v, Attribute::width, Relation::equal, {}, Attribute::notAnAttribute, 1, 200);
             weak->priority = 250;
             v->addConstraints({weak, strong});
             Layout::make(*v, [&](Maker& m) {
                 m.top().equalTo(root);
                 m.left().equalTo(root);
                 m.height().equalTo(10);
             });
             return v;
         },
         {0, 0, 100, 10}},
        {"related across branches: a view placed after a cousin in another container",
         [](View& root) {
             auto left = View::make({10, 10, 100, 100}), right = View::make({200, 50, 150, 200});
             root.addSubview(left);
             root.addSubview(right);
             auto a = View::make({5, 5, 30, 30}), b = View::make();
             left->addSubview(a);
             right->addSubview(b);
             // b's left edge 20 after a's right edge (a lies at window x 15…45), same top as a.
             auto l = LayoutConstraint::make(b, Attribute::left, Relation::equal, a, Attribute::right, 1, 20);
             auto t = LayoutConstraint::make(b, Attribute::top, Relation::equal, a, Attribute::top, 1, 0);
             root.addConstraints({l, t});
             Layout::make(*b, [&](Maker& m) {
                 m.width().equalTo(10);
                 m.height().equalTo(10);
             });
             return b;  // window (65, 15) minus right's origin (200, 50)
         },
         {-135, -35, 10, 10}},
        {"margins folded into the constant",
         [](View& root) {
             auto v = View::make();
             root.addSubview(v);
             auto l =
                 LayoutConstraint::make(v, Attribute::left, Relation::equal, root.ref(), Attribute::leftMargin, 1, 0);
             auto t =
                 LayoutConstraint::make(v, Attribute::top, Relation::equal, root.ref(), Attribute::topMargin, 1, 2);
             root.addConstraints({l, t});
             Layout::make(*v, [&](Maker& m) {
                 m.width().equalTo(5);
                 m.height().equalTo(5);
             });
             return v;
         },
         {8, 10, 5, 5}},
        {"a frame laid out by hand places the subviews constrained inside it",
         [](View& root) {
             auto box = View::make({30, 40, 200, 100});
             root.addSubview(box);
             auto v = View::make();
             box->addSubview(v);
             Layout::make(*v, [&](Maker& m) {
                 m.right().equalTo(*box).offset(-10);
                 m.bottom().equalTo(*box).offset(-10);
                 m.width().equalTo(50);
                 m.height().equalTo(20);
             });
             return v;
         },
         {140, 70, 50, 20}},
        {"a scrolled content view keeps its frame (offsets stay out of the solver)",
         [](View& root) {
             auto scroll = ScrollView::make({0, 0, 400, 300});
             root.addSubview(scroll);
             auto content = View::make();
             scroll->addSubview(content);
             Layout::make(*content, [&](Maker& m) {
                 m.top().equalTo(*scroll).offset(20);
                 m.left().equalTo(*scroll);
                 m.width().equalTo(*scroll);
                 m.height().equalTo(600);
             });
             scroll->setContentOffset({0, 120});
             return content;
         },
         {0, 20, 400, 600}},
        {"the third of three equal views in a horizontal stack with spacing",
         [](View& root) {
             auto stack = StackView::make();
             stack->setSpacing(10);
             stack->setDistribution(StackDistribution::fillEqually);
             root.addSubview(stack);
             Layout::make(*stack, [&](Maker& m) {
                 m.top().equalTo(root).offset(5);
                 m.left().equalTo(root).offset(20);
                 m.width().equalTo(320);
                 m.height().equalTo(30);
             });
             Ref<View> last;
             for (int i = 0; i < 4; ++i) {
                 last = View::make();
                 stack->addArrangedSubview(last);
             }
             stack->arrangedSubviews()[1]->setHidden(true);  // collapses
             return last;
         },
         {220, 0, 100, 30}},
    };
    for (const Case& c : cases) {
        auto parent = root();
        Ref<View> checked = c.build(*parent);
        solve();
        EXPECT_EQ(show(checked->frame()), show(c.expected)) << c.name;
        plat::testing::resetProcessState();
        env_.drain();
    }
}

TEST_F(SolverTest, FollowsChangedConstantsAndDeactivation) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    auto v = View::make(), below = View::make();
    parent->addSubview(v);
    parent->addSubview(below);
    std::vector<Ref<ConstraintHandle>> handles = Layout::make(*v, [&](Maker& m) {
        m.top().equalTo(*parent).offset(15);
        m.left().equalTo(*parent).offset(300);
        m.width().equalTo(50);
        m.height().equalTo(20);
    });
    auto fallback = LayoutConstraint::make(v, Attribute::left, Relation::equal, parent, Attribute::left, 1, 10);
    fallback->priority = 10;
    parent->addConstraint(fallback);
    Layout::make(*below, [&](Maker& m) {
        m.top().equalTo(*v, Attribute::bottom).offset(5);
        m.left().equalTo(*v);
        m.width().equalTo(*v);
        m.height().equalTo(10);
    });
    solve();
    EXPECT_EQ(show(below->frame()), show({300, 40, 50, 10}));

    handles[0]->updateOffset(40);  // top: 15 → 40, the view below follows
    env_.drain();
    EXPECT_EQ(show(v->frame()), show({300, 40, 50, 20}));
    EXPECT_EQ(show(below->frame()), show({300, 65, 50, 10}));

    handles[1]->deactivate();  // the weak fallback takes over
    env_.drain();
    EXPECT_EQ(v->frame().origin.x, 10);
    EXPECT_EQ(below->frame().origin.x, 10);

    // Below required: a changed constant is followed, a deactivated one lets the weaker one win.
    auto preferred = LayoutConstraint::make(v, Attribute::left, Relation::equal, parent, Attribute::left, 1, 200);
    preferred->priority = 500;
    parent->addConstraint(preferred);
    env_.drain();
    EXPECT_EQ(v->frame().origin.x, 200);
    preferred->constant = 120;
    env_.drain();
    EXPECT_EQ(v->frame().origin.x, 120);
    EXPECT_EQ(below->frame().origin.x, 120);
    parent->removeConstraint(*preferred);
    env_.drain();
    EXPECT_EQ(v->frame().origin.x, 10);
    EXPECT_EQ(show(v->frame()), show({10, 40, 50, 20}));
}

// The window's edges are constants in the solver: a window that changes size, and nothing else,
// moves the views held to its edges. The window is resized as a window manager resizes it (the
// toolkit's window is the size's truth: a frame set on the platform window alone is taken back by
// the toolkit's next allocation, which a busy machine may bring late).
TEST_F(SolverTest, ViewsHeldToTheWindowsEdgesFollowItsSize) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    auto v = View::make();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    const auto none = Attribute::notAnAttribute;
    parent->addConstraints({
        LayoutConstraint::make(v, Attribute::right, Relation::equal, window_, Attribute::right, 1, -10),
        LayoutConstraint::make(v, Attribute::bottom, Relation::equal, window_, Attribute::bottom, 1, -20),
        LayoutConstraint::make(v, Attribute::width, Relation::equal, window_, Attribute::width, 0.25, 0),
        LayoutConstraint::make(v, Attribute::height, Relation::equal, {}, none, 1, 30),
    });
    solve();
    EXPECT_EQ(show(v->frame()), show({290, 250, 100, 30}));
    XInput input(*window_);
    ASSERT_TRUE(input.ready());
    for (Size size : {Size{600, 500}, Size{320, 240}}) {
        input.resize(int(size.width), int(size.height));
        // Solved again by the display pass that follows the change.
        const Rect expected{size.width * 0.75 - 10, size.height - 50, size.width / 4, 30};
        EXPECT_TRUE(waitForDisplay([&] { return window_->frame().size == size && show(v->frame()) == show(expected); }))
            << "at " << size.width << "x" << size.height << ": the window " << window_->frame().width() << "x"
            << window_->frame().height() << ", " << show(v->frame()) << ", not " << show(expected);
    }
}

// The toolkit widgets under `widget`, itself included.
void widgetsUnder(GtkWidget* widget, std::vector<GtkWidget*>& out) {
    out.push_back(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        widgetsUnder(child, out);
}

TEST_F(SolverTest, ViewsShownAndDroppedAgainKeepTheirWidgets) {
    // A screen that builds its rows again at every key press keeps its views' widgets (their
    // accessibility nodes, where a reader stands): it neither takes them out nor adds new ones.
    ASSERT_TRUE(display_.started());
    auto parent = root();
    auto build = [&] {
        auto row = View::make({0, 0, 400, 40});
        parent->addSubview(row);
        for (int i = 0; i < 5; ++i) {
            auto label = Label::make();
            label->setText("Row " + std::to_string(i));
            row->addSubview(label);
            Layout::make(*label, [&](Maker& m) {
                m.top().equalTo(*row).offset(2);
                m.left().equalTo(*row).offset(10 + 60 * i);
            });
        }
        return row;
    };
    auto row = build();
    solve();
    auto* window = GTK_WIDGET(plat::display::Display::nativeWindow(*window_));
    ASSERT_NE(window, nullptr);
    row->removeFromSuperview();
    row = build();
    env_.drain();
    std::vector<GtkWidget*> widgets;
    widgetsUnder(window, widgets);
    std::vector<GtkWidget*> alive = widgets;
    for (GtkWidget*& widget : alive) g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
    for (int round = 0; round < 20; ++round) {
        row->removeFromSuperview();
        row = build();
        env_.drain();
        ASSERT_EQ(row->subviews()[4]->frame().origin.x, 250) << "round " << round;
    }
    std::vector<GtkWidget*> after;
    widgetsUnder(window, after);
    EXPECT_EQ(after.size(), widgets.size());
    for (size_t i = 0; i < alive.size(); ++i) {
        EXPECT_EQ(alive[i], widgets[i]) << "widget " << i << " was taken out";
        if (alive[i]) g_object_remove_weak_pointer(G_OBJECT(alive[i]), reinterpret_cast<gpointer*>(&alive[i]));
    }
}

TEST_F(SolverTest, AScreenThatLeftTakesWhatItAddedWithIt) {
    // Screens that come and go, as a person going back and forth between two of them: once one has
    // gone, nothing it added stays (no widget, hidden or not), so the window costs as much on the
    // twentieth round trip as on the first.
    ASSERT_TRUE(display_.started());
    auto parent = root();
    solve();
    auto* window = GTK_WIDGET(plat::display::Display::nativeWindow(*window_));
    ASSERT_NE(window, nullptr);
    std::vector<GtkWidget*> before;
    widgetsUnder(window, before);
    auto labels = [&] {
        auto screen = View::make({0, 0, 400, 300});
        for (int i = 0; i < 8; ++i) {
            auto label = Label::make();
            label->setText("Line " + std::to_string(i));
            screen->addSubview(label);
            Layout::make(*label, [&](Maker& m) {
                m.top().equalTo(*screen).offset(4 + 30 * i);
                m.left().equalTo(*screen).offset(10);
            });
        }
        return screen;
    };
    auto stack = [&] {
        auto screen = View::make({0, 0, 400, 300});
        auto column = StackView::make();
        column->setAxis(LayoutAxis::vertical);
        screen->addSubview(column);
        Layout::make(*column, [&](Maker& m) {
            m.top().equalTo(*screen);
            m.left().equalTo(*screen);
            m.right().equalTo(*screen);
            m.bottom().equalTo(*screen);
        });
        for (int i = 0; i < 5; ++i) column->addArrangedSubview(View::make());
        return screen;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto screen = round % 2 ? stack() : labels();
        parent->addSubview(screen);
        env_.drain();
        std::vector<GtkWidget*> shown;
        widgetsUnder(window, shown);
        EXPECT_GT(shown.size(), before.size());
        screen->removeFromSuperview();
        env_.drain();
        std::vector<GtkWidget*> after;
        widgetsUnder(window, after);
        ASSERT_EQ(after.size(), before.size());
    }
}

TEST_F(SolverTest, ARowBuiltAgainIsSolvedOnlyWhenWhatTheSolverReadsChanged) {
    // A screen that builds a row again at a key press, as it was: its views take back the proxies
    // of the row they replace, with their solved frames, and nothing is solved; a row that differs
    // in anything the solver reads (a size, a constant, a view more or less) is solved again.
    ASSERT_TRUE(display_.started());
    auto parent = root();
    struct Row {
        int labels;
        int first;  // the labels read "Cell <first>", "Cell <first + 1>"... (digits of one width)
        const char* suffix;
        double left;
    };
    auto build = [&](const Row& wanted) {
        auto row = View::make({0, 0, 400, 40});
        parent->addSubview(row);
        for (int i = 0; i < wanted.labels; ++i) {
            auto label = Label::make();
            label->setText("Cell " + std::to_string(wanted.first + i) + wanted.suffix);
            label->setAccessibilityIdentifier("cell" + std::to_string(i));
            row->addSubview(label);
            Layout::make(*label, [&](Maker& m) {
                m.top().equalTo(*row).offset(2);
                m.left().equalTo(*row).offset(wanted.left + 120 * i);
            });
        }
        return row;
    };
    auto row = build({3, 0, "", 10});
    solve();
    struct Rebuild {
        const char* name;
        Row row;
        bool solved;
    };
    const Rebuild rebuilds[] = {
        {"as it was", {3, 0, "", 10}, false},        {"other texts of the same size", {3, 5, "", 10}, false},
        {"longer texts", {3, 5, " more", 10}, true}, {"as it was again", {3, 5, " more", 10}, false},
        {"moved", {3, 5, " more", 20}, true},        {"a label fewer", {2, 5, " more", 20}, true},
        {"a label more", {3, 5, " more", 20}, true},
    };
    for (const Rebuild& c : rebuilds) {
        SCOPED_TRACE(c.name);
        std::vector<Rect> before;
        for (const auto& label : row->subviews()) before.push_back(label->frame());
        const auto solves = plat::display::Display::solveCount(*window_);
        row->removeFromSuperview();
        row = build(c.row);
        env_.drain();
        EXPECT_EQ(plat::display::Display::solveCount(*window_) > solves, c.solved);
        // The shown widgets that carry an identifier (the views' proxies), by identifier.
        std::vector<GtkWidget*> widgets;
        widgetsUnder(GTK_WIDGET(plat::display::Display::nativeWindow(*window_)), widgets);
        std::map<std::string, GtkWidget*> proxies;
        for (GtkWidget* w : widgets)
            if (const char* id = gtk_buildable_get_buildable_id(GTK_BUILDABLE(w));
                id && *id && gtk_widget_get_visible(w))
                proxies.emplace(id, w);
        for (int i = 0; i < c.row.labels; ++i) {
            auto* label = static_cast<Label*>(row->subviews()[size_t(i)].get());
            const Rect frame = label->frame();
            EXPECT_EQ(frame.origin.x, c.row.left + 120 * i) << "label " << i;
            EXPECT_EQ(frame.origin.y, 2) << "label " << i;
            // "Cell 0" is about 45 points wide, "Cell 0 more" about 90.
            if (*c.row.suffix)
                EXPECT_GT(frame.size.width, 70) << "label " << i;
            else
                EXPECT_LT(frame.size.width, 70) << "label " << i;
            EXPECT_GT(frame.size.width, 20) << "label " << i;
            if (!c.solved) {
                EXPECT_EQ(show(frame), show(before[size_t(i)])) << "label " << i;
            }
            // The reader names the label by its new text, whether or not anything was solved.
            ASSERT_TRUE(proxies.count(label->accessibilityIdentifier())) << "label " << i;
            char* wrong = gtk_test_accessible_check_property(GTK_ACCESSIBLE(proxies[label->accessibilityIdentifier()]),
                                                             GTK_ACCESSIBLE_PROPERTY_LABEL, label->text()->c_str());
            EXPECT_EQ(wrong, nullptr) << "label " << i << ": " << wrong;
            g_free(wrong);
        }
        // A label fewer leaves no proxy shown with an identifier that no view carries.
        EXPECT_EQ(proxies.count("cell2"), c.row.labels > 2 ? 1u : 0u);
    }
}

// After a payment's refusal the form's box, laid out by its frame, was once solved 110 points high
// (a header's height) or about 220 wide, and its scroll view 0 high: a frame's pins must hold
// through every change made elsewhere, one at a time.
TEST_F(SolverTest, AFramesPinsHoldThroughChangesElsewhere) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    auto box = View::make({0, 0, 400, 300});
    parent->addSubview(box);
    auto main = View::make({0, 0, 400, 300});
    box->addSubview(main);
    addUniversalConstraints(*box, {main});
    auto header = View::make();
    auto scroll = ScrollView::make();
    main->addSubview(header);
    main->addSubview(scroll);
    Layout::make(*header, [&](Maker& m) {
        m.top().equalTo(*main);
        m.left().equalTo(*main);
        m.right().equalTo(*main);
        m.height().equalTo(110);
    });
    Layout::make(*scroll, [&](Maker& m) {
        m.top().equalTo(*header, Attribute::bottom);
        m.left().equalTo(*main);
        m.right().equalTo(*main);
        m.bottom().equalTo(*main);
    });
    solve();
    ASSERT_EQ(show(scroll->frame()), show({0, 110, 400, 190}));
    std::vector<Ref<View>> badges;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % 3 == 2) {
            badges.back()->removeFromSuperview();
            badges.pop_back();
        } else {
            auto badge = View::make();
            parent->addSubview(badge);
            Layout::make(*badge, [&](Maker& m) {
                m.top().equalTo(*parent).offset(5 + round);
                m.left().equalTo(*parent).offset(5);
                m.width().equalTo(20);
                m.height().equalTo(20);
            });
            badges.push_back(badge);
        }
        box->setFrame({0, 0, 400, round % 2 ? 280.0 : 300.0});
        env_.drain();
        if (!badges.empty()) {
            EXPECT_EQ(badges.back()->frame().origin.x, 5);
        }
        EXPECT_EQ(show(box->frame()), show({0, 0, 400, round % 2 ? 280.0 : 300.0}));
        EXPECT_EQ(show(scroll->frame()), show({0, 110, 400, round % 2 ? 170.0 : 190.0}));
    }
}

// Builds under `parent` views whose required constraints cannot all hold, the conflicting ones
// added after the others (a width that must be 300 and 100, sizes that cannot add up to the length
// they share), and solves the window three times more with something else to solve each time.
struct Conflict {
    Ref<View> v, a, b;
};
Conflict buildConflict(View& parent, plat::TestEnv& env, const std::function<void()>& solve) {
    Conflict c{View::make(), View::make(), View::make()};
    for (const auto& view : {c.v, c.a, c.b}) parent.addSubview(view);
    Layout::make(*c.v, [&](Maker& m) {
        m.top().equalTo(parent);
        m.left().equalTo(parent);
        m.width().equalTo(300);
        m.height().equalTo(10);
    });
    Layout::make(*c.a, [&](Maker& m) {
        m.top().equalTo(parent).offset(20);
        m.left().equalTo(parent);
        m.width().greaterThanOrEqualTo(250);
        m.height().equalTo(10);
    });
    Layout::make(*c.b, [&](Maker& m) {
        m.top().equalTo(parent).offset(20);
        m.left().equalTo(*c.a, Attribute::right);
        m.right().equalTo(*c.a, Attribute::left).offset(400);  // a and b share 400 points
        m.height().equalTo(10);
    });
    c.b->setAccessibilityIdentifier("shared");
    solve();
    c.v->addConstraint(
        LayoutConstraint::make(c.v, Attribute::width, Relation::equal, {}, Attribute::notAnAttribute, 1, 100));
    c.b->addConstraint(LayoutConstraint::make(c.b, Attribute::width, Relation::greaterThanOrEqual, {},
                                              Attribute::notAnAttribute, 1, 200));
    env.drain();
    for (int round = 0; round < 3; ++round) {
        c.v->setNeedsLayout();
        parent.addSubview(View::make({0, 0, 1, 1}));  // something else to solve
        env.drain();
    }
    return c;
}

// Required constraints that cannot all hold are resolved by the display: the one added last gives
// way, the others hold, and the display says so once for each, however often the window is solved,
// as a critical of its log, which ends a display test (criticals are fatal there) naming it: its
// views by their accessibility identifiers, one without by its path from the nearest view that has.
TEST_F(SolverTest, ConflictingRequiredConstraintsAreResolvedAndSaidOnceAsACritical) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    parent->setAccessibilityIdentifier("conflicts");
    std::optional<ToolkitCriticals> recorded(std::in_place);
    const Conflict c = buildConflict(*parent, env_, [this] { solve(); });
    std::vector<std::string> said = recorded->said();
    recorded.reset();
    // The toolkit's own warnings (the machine's missing buses) aside.
    std::erase_if(said, [](const std::string& line) { return line.rfind(plat::display::kDisplayLogDomain, 0) != 0; });
    EXPECT_EQ(show(c.v->frame()), show({0, 0, 300, 10}));
    EXPECT_EQ(show(c.a->frame()), show({0, 20, 250, 10}));
    EXPECT_EQ(show(c.b->frame()), show({250, 20, 150, 10}));
    const std::string prefix = std::string(plat::display::kDisplayLogDomain) +
                               "-CRITICAL: a required layout constraint conflicts with the others (";
    const std::string kept = "); it is kept just below required";
    // Once each, in whichever order the two were added (new constraints come in the order of their
    // keys, which name the views by address).
    std::vector<std::string> expected{prefix + "View 'conflicts' > View[0].width = 100" + kept,
                                      prefix + "View 'shared'.width >= 200" + kept};
    std::sort(said.begin(), said.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(said, expected);
    // Where criticals are fatal, as in every display test, the first one ends the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
            auto again = View::make({0, 0, 400, 300});
            window_->addSubview(again);
            buildConflict(*again, env_, [] { afterDisplayPass(); });
        },
        "VemoDisplay-CRITICAL \\*\\*: .*a required layout constraint conflicts with the others");
}

// A column that knows its content's height (a list of the payer's saved cards): 40 points a row.
class MeasuredColumn : public StackView {
public:
    using StackView::StackView;
    Size intrinsicContentSize() const override { return {-1, 40.0 * double(arrangedSubviews().size())}; }
};

// A long stack has every constraint it brings in the window's solver, its arrangement and its own
// content hugging alike, however many views it arranges: the column keeps its content's height.
TEST_F(SolverTest, EveryConstraintOfALongStackIsInTheSolver) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    solve();
    // What the window's tree gathers, each view measured as the display measures a plain view.
    auto gathered = [this] {
        std::vector<Ref<View>> views;
        plat::display::ViewSolver::collect(*window_, views);
        plat::layout::GatheredConstraints out;
        plat::layout::viewConstraints(
            *window_, views, false, [](const View& view) { return view.intrinsicContentSize(); }, out);
        return out.size();
    };
    const size_t heldBefore = plat::display::Display::holdings(*window_).constraints, gatheredBefore = gathered();
    auto column = std::make_shared<MeasuredColumn>();
    column->setAxis(LayoutAxis::vertical);
    parent->addSubview(column);
    Layout::make(*column, [&](Maker& m) {
        m.top().equalTo(*parent);
        m.left().equalTo(*parent);
        m.right().equalTo(*parent);
    });
    for (int i = 0; i < 40; ++i) column->addArrangedSubview(View::make());
    solve();
    EXPECT_EQ(plat::display::Display::holdings(*window_).constraints - heldBefore, gathered() - gatheredBefore);
    EXPECT_EQ(show(column->frame()), show({0, 0, 400, 1600}));
    EXPECT_EQ(column->arrangedSubviews().back()->frame().maxY(), 1600);
}

TEST_F(SolverTest, RightToLeftPutsLeadingOnTheRight) {
    ASSERT_TRUE(display_.started());
    plat::display::Display::setRightToLeft(true);
    auto parent = root();
    auto v = View::make();
    parent->addSubview(v);
    Layout::make(*v, [&](Maker& m) {
        m.top().equalTo(*parent);
        m.leading().equalTo(*parent).offset(20);
        m.width().equalTo(100);
        m.height().equalTo(10);
    });
    solve();
    plat::display::Display::setRightToLeft(false);
    EXPECT_EQ(show(v->frame()), show({280, 0, 100, 10}));
}

TEST_F(SolverTest, LabelsTakeTheirMeasuredTextSize) {
    ASSERT_TRUE(display_.started());
    auto parent = root();
    auto shortLabel = Label::make(), longLabel = Label::make(), bigLabel = Label::make();
    shortLabel->setText("Pay");
    longLabel->setText("Pay with another card");
    bigLabel->setText("Pay");
    bigLabel->setFont(Font::system(34));
    double y = 0;
    for (const auto& label : {shortLabel, longLabel, bigLabel}) {
        parent->addSubview(label);
        Layout::make(*label, [&](Maker& m) {
            m.top().equalTo(*parent).offset(y);
            m.left().equalTo(*parent).offset(10);
        });
        y += 60;
    }
    solve();
    const Size small = shortLabel->frame().size, wide = longLabel->frame().size, big = bigLabel->frame().size;
    EXPECT_GT(small.width, 10);
    EXPECT_GT(wide.width, small.width * 3);
    EXPECT_EQ(wide.height, small.height);
    // A line of 17-point text is about 17 to 25 high; twice the size is twice as big.
    EXPECT_GE(small.height, 17);
    EXPECT_LE(small.height, 25);
    EXPECT_NEAR(big.width / small.width, 2, 0.2);
    EXPECT_NEAR(big.height / small.height, 2, 0.2);

    // Sizes are measured again when what they depend on changes (and only then kept).
    bigLabel->setFont(Font::system(17));
    longLabel->setText("Pay");
    shortLabel->setText("Pay with another card");
    solve();
    EXPECT_EQ(bigLabel->frame().size, small);
    EXPECT_EQ(longLabel->frame().size, small);
    EXPECT_EQ(shortLabel->frame().size, wide);
}

}  // namespace
}  // namespace vemo::test
