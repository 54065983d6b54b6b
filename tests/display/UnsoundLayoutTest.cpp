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

// What the display said while the system below was solved: while its required constraints came
// (one conflicts), at the wish that leaves constraints off (and at an update after it that changes
// nothing), and once the wish went again; and where "b" stood before the wish and after it went.
struct Said {
    std::vector<std::string> before, wished, after;
    double bBefore = 0, bAfter = 0;
};

// The system, and why this solver ends it with required constraints off. Required: "a" a million
// times "c" plus 1, "b" a millionth of "c" less 1, and "b" at -1 (`held` times: each a required
// constraint), so "c" is 0 and "a" 1; then "a" a million times "c" plus 1e12, which conflicts and is
// kept just below required (said as a conflict). A wish at 750 that "b" be level with "c" then makes
// the solver trade the demoted constraint's error of 1e12 against cells a million times apart: "c"
// moves to -1 and "a" to -1e6, and the constraints that hold "b" at -1 are left off, also once the
// tableau is made again from the constraints. Beyond the solver's range twice over: coefficients 1e6 apart within one constraint
// (the range: 4e4) and a constant of 1e12 (values up to 1e6).
Said solveWished(int held) {
    Said said;
    GtkWidget* host = gtk_fixed_new();
    g_object_ref_sink(host);
    {
        plat::display::ViewSolver solver(host, false);
        auto root = View::make({0, 0, 400, 300});
        auto a = View::make(), b = View::make(), c = View::make();
        for (const auto& [view, name] : {std::pair{a, "a"}, {b, "b"}, {c, "c"}}) {
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            view->setAccessibilityIdentifier(name);
            root->addSubview(view);
        }
        std::vector<Ref<View>> views;
        auto update = [&] { solver.update(*root, {400, 300}, views); };
        std::vector<Ref<LayoutConstraint>> constraints{
            LayoutConstraint::make(a, Attribute::left, Relation::equal, c, Attribute::left, 1e6, 1),
            LayoutConstraint::make(b, Attribute::left, Relation::equal, c, Attribute::left, 1e-6, -1)};
        for (int i = 0; i < held; ++i)
            constraints.push_back(
                LayoutConstraint::make(b, Attribute::left, Relation::equal, {}, Attribute::notAnAttribute, 1, -1));
        constraints.push_back(
            LayoutConstraint::make(a, Attribute::left, Relation::equal, c, Attribute::left, 1e6, 1e12));
        auto wish = LayoutConstraint::make(b, Attribute::left, Relation::equal, c, Attribute::left, 1, 0);
        wish->priority = 750;
        // The views first, then one constraint an update: the solver takes them in this order.
        said.before = saidDuring([&] {
            update();
            for (const auto& constraint : constraints) {
                root->addConstraint(constraint);
                update();
            }
        });
        said.bBefore = b->frame().origin.x;
        said.wished = saidDuring([&] {
            root->addConstraint(wish);
            update();
            update();  // nothing changed
        });
        said.after = saidDuring([&] {
            root->removeConstraint(*wish);
            update();
        });
        said.bAfter = b->frame().origin.x;
    }
    g_object_unref(host);
    return said;
}

// The solver's critical comes once for the operation that left constraints off, names each one off
// as the display names a constraint (in the order of those names) with the count so far, and nothing
// else is said: not before (but the conflict), not at an update that changes nothing, not once the
// system is sound again without the wish.
TEST(UnsoundLayoutTest, ConstraintsTheSolverLeftOffAreSaidOnceAsACritical) {
    ASSERT_TRUE(startDisplayOrFail());
    plat::TestEnv env;
    const std::string critical = std::string(plat::display::kDisplayLogDomain) + "-CRITICAL: ";
    const std::string conflict = critical +
                                 "a required layout constraint conflicts with the others (View 'a'.left = 1e+06 * "
                                 "View 'c'.left + 1e+12); it is kept just below required";
    const std::string held = "View 'b'.left = 1 * window.left + -1";
    struct Case {
        const char* name;
        int held;
        std::string said;
    } const cases[] = {
        {"one constraint off", 1,
         critical + "the layout solver could not make a constraint hold, 1 time so far (" + held +
             "); frames may be off it"},
        {"two constraints off", 2,
         critical + "the layout solver could not make 2 constraints hold, 1 time so far (" + held + "; " + held +
             "); frames may be off them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Said said = solveWished(c.held);
        EXPECT_EQ(said.before, std::vector<std::string>{conflict}) << "said before the wish";
        EXPECT_EQ(said.bBefore, -1);
        EXPECT_EQ(said.wished, std::vector<std::string>{c.said});
        EXPECT_EQ(said.after, std::vector<std::string>{}) << "said once the wish went";
        EXPECT_EQ(said.bAfter, -1);
    }
}

}  // namespace
}  // namespace vemo::test
