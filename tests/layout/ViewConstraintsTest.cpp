// The constraints of a tree of views, keyed by where each comes from, for long stacks (a payer's
// saved cards, a long list): every constraint gathered keeps a key of its own, whatever the number of
// arranged views, so the keyed set holds each one and a solver given that set holds them all. A
// stack's arrangement grows with its views and once ran into the keys of the stack's own content
// hugging (from 34 views) and size floor (from 67): one of each pair was dropped without a word.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout/LinearMapping.h"
#include "platform/layout/SimplexSolver.h"
#include "platform/layout/ViewConstraints.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StackView.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::layout::FrameVariables;
using plat::layout::SimplexSolver;

struct StackCase {
    const char* name;
    int arranged;
    StackDistribution distribution;
    bool measured;  // the stack has an intrinsic size (its content hugging is gathered)
};

TEST(ViewConstraintsTest, EveryConstraintOfALongStackIsInTheSolver) {
    const StackCase cases[] = {
        {"40 views in a measured stack", 40, StackDistribution::fill, true},
        {"70 views: the arrangement outgrows a hundred and two hundred", 70, StackDistribution::fill, false},
        {"60 views of equal heights in a measured stack", 60, StackDistribution::fillEqually, true},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = View::make({0, 0, 400, 3000});
        auto stack = StackView::make();
        stack->setAxis(LayoutAxis::vertical);
        stack->setSpacing(4);
        stack->setDistribution(c.distribution);
        root->addSubview(stack);
        Layout::make(*stack, [&](Maker& m) {
            m.top().equalTo(*root);
            m.leading().equalTo(*root);
            m.trailing().equalTo(*root);
        });
        for (int i = 0; i < c.arranged; ++i) stack->addArrangedSubview(View::make());
        std::vector<Ref<View>> views{stack};
        for (const auto& row : stack->arrangedSubviews()) views.push_back(row);
        // As the display measures: the stack at its content's size when measured, plain views at none.
        const Size content{400, 40.0 * c.arranged};
        auto intrinsicOf = [&](const View& view) -> std::optional<Size> {
            return c.measured && &view == stack.get() ? content : view.intrinsicContentSize();
        };

        plat::layout::GatheredConstraints gathered;
        plat::layout::viewConstraints(*root, views, false, intrinsicOf, gathered);
        const auto keyed = plat::layout::viewConstraints(*root, views, false, intrinsicOf);
        EXPECT_EQ(keyed.size(), gathered.size());
        size_t lost = 0;
        for (const auto& [key, value] : gathered) {
            auto found = keyed.find(key);
            if (found == keyed.end() || !(found->second == value)) ++lost;
        }
        EXPECT_EQ(lost, 0u) << "constraints another one's key took";

        // The keyed set in a solver, as the display installs it.
        SimplexSolver solver;
        std::map<const View*, FrameVariables> frames;
        for (const auto& view : views)
            frames[view.get()] = {solver.newVariable(), solver.newVariable(), solver.newVariable(),
                                  solver.newVariable()};
        auto frameOf = [&](const View& view) -> const FrameVariables* {
            auto frame = frames.find(&view);
            return frame == frames.end() ? nullptr : &frame->second;
        };
        for (const auto& [key, value] : keyed) {
            auto linear = plat::layout::linearOf(value, {400, 3000}, frameOf);
            ASSERT_TRUE(linear);
            EXPECT_NE(plat::layout::addTo(solver, *linear), 0u);
        }
        EXPECT_EQ(solver.constraintCount(), gathered.size());
        // The stack's own hugging holds its measured height against its rows' wishes to be empty;
        // the last row ends where the stack does.
        const FrameVariables& last = frames.at(views.back().get());
        const FrameVariables& whole = frames.at(stack.get());
        if (c.measured) {
            EXPECT_DOUBLE_EQ(solver.value(whole.height), content.height);
        }
        EXPECT_DOUBLE_EQ(solver.value(last.top) + solver.value(last.height),
                         solver.value(whole.top) + solver.value(whole.height));
    }
}

}  // namespace
}  // namespace vemo::test
