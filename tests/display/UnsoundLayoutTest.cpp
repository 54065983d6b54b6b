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

// What the display said while the system below was solved: before the pull, at it (and at an
// update after it that changes nothing), and once it went again; and where "far" stood before the
// pull and after it went.
struct Said {
    std::vector<std::string> before, pulled, after;
    double farBefore = 0, farAfter = 0;
};

// The system, and why this solver ends it with a required constraint off. "far" is held at 1e12
// points by a weak wish, "near" level with it, and then "near" `apart` points further (each a
// required constraint): conflicts, but a few points in 1e12 are below the share of its terms (1e-9)
// within which a required row that keeps nothing to solve for is taken as redundant, so each is kept
// as required. A required constraint that ties a width to "far"'s left edge times 1e6 then pulls
// "far" to 0 in an operation that pivots on a cell of 1e-6 (so the tableau is checked): the
// conflicts show, the tableau made again from the constraints in the order they came takes them as
// redundant again (while "far" is still held at 1e12), and once solved they are off by points with
// terms of a few. Beyond the solver's range twice over: values of 1e12 (the range ends at 1e6) and
// coefficients 1e6 apart within one constraint (the range: 4e4). On this solver the outcome is the
// same for a pull from 1e4 to 3e9 and a hold from 1e9 to 1e15; a solver that judged such a conflict
// on the values once solved would demote the constraint instead, and say so as a conflict.
Said solvePulled(const std::vector<double>& apart) {
    Said said;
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
        auto held =
            LayoutConstraint::make(far, Attribute::left, Relation::equal, {}, Attribute::notAnAttribute, 1, 1e12);
        held->priority = 1;
        std::vector<Ref<LayoutConstraint>> constraints{
            held, LayoutConstraint::make(far, Attribute::left, Relation::equal, near, Attribute::left, 1, 0)};
        for (double points : apart)
            constraints.push_back(
                LayoutConstraint::make(far, Attribute::left, Relation::equal, near, Attribute::left, 1, points));
        auto pull = LayoutConstraint::make(pulled, Attribute::width, Relation::equal, far, Attribute::left, 1e6, 0);
        // The views first, then one constraint an update: the solver takes them in this order.
        said.before = saidDuring([&] {
            update();
            for (const auto& constraint : constraints) {
                root->addConstraint(constraint);
                update();
            }
        });
        said.farBefore = far->frame().origin.x;
        said.pulled = saidDuring([&] {
            root->addConstraint(pull);
            update();
            update();  // nothing changed
        });
        said.after = saidDuring([&] {
            root->removeConstraint(*pull);
            update();
        });
        said.farAfter = far->frame().origin.x;
    }
    g_object_unref(host);
    return said;
}

// The solver's critical comes once for the operation that left constraints off, names each one off
// as the display names a constraint (in the order of those names) with the count so far, and nothing
// else is said: not before, not at an update that changes nothing, not once the system is sound
// again without the pull.
TEST(UnsoundLayoutTest, ConstraintsTheSolverLeftOffAreSaidOnceAsACritical) {
    ASSERT_TRUE(startDisplayOrFail());
    plat::TestEnv env;
    const std::string prefix =
        std::string(plat::display::kDisplayLogDomain) + "-CRITICAL: the layout solver could not make ";
    const std::string apart1 = "View 'far'.left = 1 * View 'near'.left + 1",
                      apart2 = "View 'far'.left = 1 * View 'near'.left + 2";
    struct Case {
        const char* name;
        std::vector<double> apart;
        std::string said;
    } const cases[] = {
        {"one point apart", {1}, prefix + "a constraint hold, 1 time so far (" + apart1 + "); frames may be off it"},
        {"two and one points apart",
         {2, 1},
         prefix + "2 constraints hold, 1 time so far (" + apart1 + "; " + apart2 + "); frames may be off them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Said said = solvePulled(c.apart);
        EXPECT_EQ(said.before, std::vector<std::string>{}) << "said before the pull";
        EXPECT_EQ(said.farBefore, 1e12);
        EXPECT_EQ(said.pulled, std::vector<std::string>{c.said});
        EXPECT_EQ(said.after, std::vector<std::string>{}) << "said once the pull went";
        EXPECT_EQ(said.farAfter, 1e12);
    }
}

}  // namespace
}  // namespace vemo::test
