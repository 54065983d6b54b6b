// The check of the display's frames against the toolkit's solver: the constraint set it hands the
// toolkit reads back as written; a critical the toolkit says during the check is recorded, not the
// end of the program, and criticals are fatal again after it; and the sets the toolkit's solver
// failed on (tests/fixtures/toolkit-sets: each as it was handed over, in that order) are sound: the
// display's own solver keeps every required constraint of each, in that order and in others.

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/layout/LinearMapping.h"
#include "platform/layout/SimplexSolver.h"
#include "platform/ui/View.h"
#include "tests/support/display/ConstraintSet.h"
#include "tests/support/display/ToolkitCriticals.h"

namespace vemo::test {
namespace {

using plat::layout::SimplexSolver;
using plat::layout::SolverAttribute;
using plat::ui::Relation;
using Lines = std::vector<std::string>;

TEST(ToolkitCheckTest, ASetReadsBackAsWritten) {
    ConstraintSet set;
    set.width = 375;
    set.height = 667.5;
    set.rightToLeft = true;
    set.views = {{"N4plat2ui5LabelE", "lblTitle", 120.25, 20}, {"N4plat2ui4ViewE", "", -1, -1}};
    set.constraints = {
        {0, SolverAttribute::left, Relation::greaterThanOrEqual, ConstraintSet::kWindow, SolverAttribute::left, 1, 16,
         1000},
        {1, SolverAttribute::centerY, Relation::lessThanOrEqual, 0, SolverAttribute::bottom, 0.5, -8.125, 250},
        {0, SolverAttribute::width, Relation::equal, ConstraintSet::kWindow, SolverAttribute::none, 1, 120.25, 10,
         true},
    };
    std::string error;
    const auto read = ConstraintSet::read("# a comment\n" + set.text(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->text(), set.text());
    EXPECT_EQ(read->height, 667.5);
    EXPECT_TRUE(read->rightToLeft);
    ASSERT_EQ(read->views.size(), 2u);
    EXPECT_EQ(read->views[0].identifier, "lblTitle");
    ASSERT_EQ(read->constraints.size(), 3u);
    EXPECT_EQ(read->constraints[1].sourceAttribute, SolverAttribute::bottom);
    EXPECT_EQ(read->constraints[1].constant, -8.125);
    EXPECT_FALSE(read->constraints[1].measure);
    EXPECT_TRUE(read->constraints[2].measure);
}

TEST(ToolkitCheckTest, WhatIsNotASetIsRefusedNamingTheLine) {
    const std::string window = "window 375 667 ltr\n", view = "view 0 V 'a' intrinsic 1 2\n";
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"no window line", view, "(no window line)"},
        {"unknown direction", "window 375 667 up\n", "window 375 667 up"},
        {"views out of order", window + "view 1 V 'a' intrinsic 1 2\n", "view 1 V 'a' intrinsic 1 2"},
        {"a view not listed", window + view + "constraint 1 left = window left 1 0 1000\n",
         "constraint 1 left = window left 1 0 1000"},
        {"unknown attribute", window + view + "constraint 0 middle = window left 1 0 1000\n",
         "constraint 0 middle = window left 1 0 1000"},
        {"unknown relation", window + view + "constraint 0 left < window left 1 0 1000\n",
         "constraint 0 left < window left 1 0 1000"},
        {"a word too many", window + view + "constraint 0 left = window left 1 0 1000 twice\n",
         "constraint 0 left = window left 1 0 1000 twice"},
        {"a number missing", window + view + "constraint 0 left = window left 1 0\n",
         "constraint 0 left = window left 1 0"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ConstraintSet::read(c.text, &error)) << c.name;
        EXPECT_EQ(error, std::string("cannot read: ") + c.line) << c.name;
    }
}

// Criticals are fatal in the display tests as in the soak (G_DEBUG=fatal-criticals); both ways the
// toolkit says one (GLib's older call and the structured one) are recorded during a check.
TEST(ToolkitCheckTest, TheToolkitsCriticalsDuringACheckAreRecordedAndFatalAgainAfter) {
    const GLogLevelFlags before = g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
    {
        ToolkitCriticals check;
        g_log("Gtk", G_LOG_LEVEL_CRITICAL, "INTERNAL: ratio == DBL_MAX in dual_optimize");
        g_log_structured("Gtk", G_LOG_LEVEL_CRITICAL, "MESSAGE", "INTERNAL: invalid entry variable during pivot");
        g_log("Gtk", G_LOG_LEVEL_WARNING, "a warning");
        EXPECT_EQ(check.said(),
                  (Lines{"Gtk-CRITICAL: INTERNAL: ratio == DBL_MAX in dual_optimize",
                         "Gtk-CRITICAL: INTERNAL: invalid entry variable during pivot", "Gtk-WARNING: a warning"}));
    }
    EXPECT_EQ(g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL)) & G_LOG_LEVEL_CRITICAL,
              G_LOG_LEVEL_CRITICAL);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(g_log("Gtk", G_LOG_LEVEL_CRITICAL, "outside the check"), "outside the check");
    EXPECT_DEATH(g_log_structured("Gtk", G_LOG_LEVEL_CRITICAL, "MESSAGE", "structured, outside the check"),
                 "structured, outside the check");
    {
        ToolkitCriticals next;
        EXPECT_EQ(next.said(), Lines{}) << "a new check starts with nothing said";
    }
    g_log_set_always_fatal(before);
}

// How far each required constraint of `set` is from holding once the display's solver has solved
// the constraints in `order`, each mapped as the display maps it (LinearMapping); "" when every one
// holds and none had to be demoted.
std::string brokenRequired(const ConstraintSet& set, const std::vector<size_t>& order) {
    SimplexSolver solver;
    const ConstraintSet::Mapping mapping(set, solver);
    struct Added {
        size_t index;
        plat::layout::LinearConstraint linear;
        SimplexSolver::Constraint id;
    };
    std::vector<Added> required;
    for (size_t index : order) {
        const auto& c = set.constraints[index];
        const auto linear = mapping.linear(c);
        if (!linear) return "constraint " + std::to_string(index) + " not mapped";
        const auto id = plat::layout::addTo(solver, *linear);
        if (id == 0) return "constraint " + std::to_string(index) + " refused";
        if (c.priority >= 1000) required.push_back({index, *linear, id});
    }
    std::ostringstream broken;
    for (const auto& a : required) {
        double sum = a.linear.constant;
        for (const auto& [variable, coefficient] : a.linear.terms) sum += coefficient * solver.value(variable);
        const auto relation = set.constraints[a.index].relation;
        const bool kept = relation == Relation::equal             ? std::fabs(sum) <= 1e-6
                          : relation == Relation::lessThanOrEqual ? sum <= 1e-6
                                                                  : sum >= -1e-6;
        if (!kept || solver.demoted(a.id))
            broken << "constraint " << a.index << " off by " << sum << (solver.demoted(a.id) ? " (demoted)" : "")
                   << "; ";
    }
    if (solver.exhausted() != 0) broken << "pivot budget exhausted";
    return broken.str();
}

TEST(ToolkitCheckTest, TheSetsTheToolkitFailedOnAreSolvedWithEveryRequiredConstraintKept) {
    // The table of the constraint sets the toolkit's solver failed on: the picture, and what it said.
    const struct {
        const char* file;
        const char* toolkitSaid;
    } failed[] = {
        {"list-open-tablet-en.txt", "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
        {"list-open-phone-en.txt", "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
        {"help-security-code-tablet-es.txt",
         "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
        {"help-security-code-phone-fr.txt",
         "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
        {"installments-open-tablet-en.txt",
         "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
        {"help-brand-tablet-en.txt", "ratio == DBL_MAX in dual_optimize; invalid entry variable during pivot; crash"},
    };
    for (const auto& f : failed) {
        SCOPED_TRACE(std::string(f.file) + " (the toolkit: " + f.toolkitSaid + ")");
        std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/toolkit-sets/" + f.file);
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto set = ConstraintSet::read(text.str(), &error);
        ASSERT_TRUE(set) << error;
        ASSERT_GT(set->constraints.size(), 100u);
        std::vector<size_t> handedOver(set->constraints.size());
        for (size_t i = 0; i < handedOver.size(); ++i) handedOver[i] = i;
        std::vector<size_t> reversed(handedOver.rbegin(), handedOver.rend());
        std::vector<size_t> byView = handedOver;
        std::stable_sort(byView.begin(), byView.end(),
                         [&](size_t a, size_t b) { return set->constraints[a].target < set->constraints[b].target; });
        EXPECT_EQ(brokenRequired(*set, handedOver), "") << "in the order handed to the toolkit";
        EXPECT_EQ(brokenRequired(*set, reversed), "") << "in the reverse order";
        EXPECT_EQ(brokenRequired(*set, byView), "") << "view by view";
    }
}

}  // namespace
}  // namespace vemo::test
