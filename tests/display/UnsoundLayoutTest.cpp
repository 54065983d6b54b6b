// The display's critical for a layout its solver could not make sound: a tree of views whose
// constraints lie beyond what the solver covers, solved by the display's own ViewSolver (no window
// is shown: the solver is driven as a window's display pass drives it, one update per change),
// with the display's log recorded instead of being fatal.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayLog.h"
#include "platform/display/ViewSolver.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/ToolkitLog.h"
#include "tests/support/display/ToolkitCriticals.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;

// What was said while `step` ran: the criticals and warnings of every domain, the machine's own two
// (no session bus, no accessibility bus) aside.
std::vector<std::string> saidDuring(const std::function<void()>& step) {
    ToolkitCriticals scope;
    step();
    std::vector<std::string> said = scope.said();
    std::erase_if(said, [](const std::string& line) {
        const size_t colon = line.find(": ");
        return line.find("-WARNING: ") != std::string::npos && colon != std::string::npos &&
               ToolkitLog::isMachines(line.substr(colon + 2));
    });
    return said;
}

// The system, and why this solver ends it with a required constraint off. "far" is held at 1e12
// points by a weak wish, "near" level with it, and then "near" one point further: a conflict, but
// one point in 1e12 is below the share of its terms (1e-9) within which a required row that keeps
// nothing to solve for is taken as redundant, so it is kept as required. A required constraint that
// ties a width to "far"'s left edge times 1e6 then pulls "far" to 0 in an operation that pivots on a
// cell of 1e-6 (so the tableau is checked): the conflict shows, the tableau made again from the
// constraints in the order they came takes it as redundant again (while "far" is still held at
// 1e12), and once solved it is off by a point with terms of a few. Beyond the solver's range twice
// over: values of 1e12 (the range ends at 1e6) and coefficients 1e6 apart within one constraint (the
// range: 4e4). On this solver the outcome is the same for a pull from 1e4 to 3e9 and a hold from
// 1e9 to 1e15; a solver that judged such a conflict on the values once solved would demote the
// constraint instead, and say so as a conflict.
TEST(UnsoundLayoutTest, AConstraintTheSolverLeftOffIsSaidOnceAsACritical) {
    ASSERT_TRUE(startDisplayOrFail());
    plat::TestEnv env;
    GtkWidget* host = gtk_fixed_new();
    g_object_ref_sink(host);
    {
        plat::display::ViewSolver solver(host, false);
        auto root = View::make({0, 0, 400, 300});
        auto far = View::make(), near = View::make(), pulled = View::make();
        for (const auto& [view, name] : {std::pair{far, "far"}, {near, "near"}, {pulled, "pulled"}}) {
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            view->setAccessibilityIdentifier(name);
            root->addSubview(view);
        }
        std::vector<Ref<View>> views;
        auto update = [&] { solver.update(*root, {400, 300}, views); };
        const auto none = Attribute::notAnAttribute;
        auto held = LayoutConstraint::make(far, Attribute::left, Relation::equal, {}, none, 1, 1e12);
        held->priority = 1;
        auto level = LayoutConstraint::make(far, Attribute::left, Relation::equal, near, Attribute::left, 1, 0);
        auto apart = LayoutConstraint::make(far, Attribute::left, Relation::equal, near, Attribute::left, 1, 1);
        auto pull = LayoutConstraint::make(pulled, Attribute::width, Relation::equal, far, Attribute::left, 1e6, 0);
        // The views first, then one constraint an update: the solver takes them in this order.
        EXPECT_EQ(saidDuring([&] {
                      update();
                      for (const auto& constraint : {held, level, apart}) {
                          root->addConstraint(constraint);
                          update();
                      }
                  }),
                  std::vector<std::string>{})
            << "said before the solver was pulled beyond its range";
        EXPECT_EQ(far->frame().origin.x, 1e12);
        EXPECT_EQ(saidDuring([&] {
                      root->addConstraint(pull);
                      update();
                      update();  // nothing changed: nothing is said again
                  }),
                  std::vector<std::string>{std::string(plat::display::kDisplayLogDomain) +
                                           "-CRITICAL: the layout solver could not make a constraint hold (View "
                                           "'far'.left = 1 * View 'near'.left + 1); frames may be off it"});
        // Without the pull the system is sound again: nothing more is said.
        EXPECT_EQ(saidDuring([&] {
                      root->removeConstraint(*pull);
                      update();
                  }),
                  std::vector<std::string>{})
            << "said after the pull went";
        EXPECT_EQ(far->frame().origin.x, 1e12);
    }
    g_object_unref(host);
}

}  // namespace
}  // namespace vemo::test
