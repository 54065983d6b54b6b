/*
 * Checks that resetProcessState runs the registered static resets in the order of their stages,
 * not of their registration, and that forgetFrozenValues runs a single stage. The fixture
 * registers one callback per stage; each appends its name to ran, which the tests compare with the
 * expected order.
 */
#include "platform/testing/ProcessState.h"

#include "platform/foundation/Once.h"
#include "platform/foundation/StaticResets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::detail::ResetStage;

// Registers one reset per stage, in the reverse of the order they must run, and takes them back
// when the test ends.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [stage, name] : {std::pair{ResetStage::queue, "queue"}, std::pair{ResetStage::frozen, "frozen"},
                                   std::pair{ResetStage::values, "values"}, std::pair{ResetStage::owners, "owners"}})
            ids.push_back(plat::detail::registerStaticReset([this, name = name] { ran.push_back(name); }, stage));
    }
    // The callbacks capture this, so they must be gone before the fixture is destroyed, or a later
    // reset would write to a dead ran.
    void TearDown() override {
        for (int id : ids) plat::detail::unregisterStaticReset(id);
    }
    std::vector<int> ids;
    std::vector<std::string> ran;
};

TEST_F(ProcessStateTest, TheWholeResetRunsStageByStage) {
    plat::testing::resetProcessState();
    EXPECT_EQ(ran, (std::vector<std::string>{"owners", "values", "frozen", "queue"}))
        << "what a window's teardown records is cleared after it; queued blocks go last";
}

TEST_F(ProcessStateTest, ForgettingFrozenValuesRunsThatStageAlone) {
    int made = 0;
    plat::Once<int> once([&] { return ++made; });
    EXPECT_EQ(once.get(), 1);
    plat::testing::forgetFrozenValues();
    EXPECT_EQ(ran, std::vector<std::string>{"frozen"});
    // The function ran again, so made went from 1 to 2; a value still kept would read 1.
    EXPECT_EQ(once.get(), 2) << "a Once is a frozen value";
}

TEST_F(ProcessStateTest, AnUnregisteredResetNoLongerRuns) {
    // SetUp registers the queue stage first, so its id is at the front.
    plat::detail::unregisterStaticReset(ids.front());  // the queue's
    plat::testing::resetProcessState();
    EXPECT_EQ(ran, (std::vector<std::string>{"owners", "values", "frozen"}));
}

}  // namespace
