/*
 * Tests class names and kind checks on plat::Object, and plat::Once, which runs its maker at the
 * first read and keeps the value until a process reset. A parent and child class pair is used to
 * tell an exact class match from a derived one.
 */
#include "platform/foundation/Object.h"
#include "platform/foundation/Once.h"
#include "platform/testing/ProcessState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Sample : public plat::Object {
public:
    std::string className() const override { return "Sample"; }
};
class SampleChild : public Sample {
public:
    std::string className() const override { return "SampleChild"; }
};

TEST(Object, NamesAndKinds) {
    auto child = std::make_shared<SampleChild>();
    EXPECT_EQ(plat::qualifiedName(*child), "VemoPaymentSDK.SampleChild");
    // The address after 0x changes from run to run, so only the start of the text is compared.
    EXPECT_EQ(child->description().rfind("<SampleChild: 0x", 0), 0u);
    EXPECT_TRUE(plat::isExactly<SampleChild>(*child));
    EXPECT_FALSE(plat::isExactly<Sample>(*child));
    EXPECT_NE(plat::kindOf<Sample>(static_cast<plat::Object*>(child.get())), nullptr);
}

TEST(Once, ComputesOnceAndResets) {
    int made = 0;
    plat::Once<int> once([&] { return ++made; });
    EXPECT_EQ(once.get(), 1);
    EXPECT_EQ(once.get(), 1);
    // The reset reaches this local Once as well, so the maker runs again and the counter goes to
    // 2.
    plat::testing::resetProcessState();
    EXPECT_EQ(once.get(), 2);
}

TEST(Once, ConcurrentFirstReadsShareOneValue) {
    std::atomic<int> made{0};
    std::atomic<bool> go{false};
    plat::Once<std::vector<int>> once([&] {
        ++made;
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // widen the race window
        return std::vector<int>(100, 7);
    });
    std::vector<const std::vector<int>*> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            seen[t] = &once.get();
        });
    // Releases all eight threads together so that their first reads overlap.
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(made.load(), 1);
    for (const auto* value : seen) {
        // Compares addresses, so equal copies would not pass.
        EXPECT_EQ(value, seen[0]);
        EXPECT_EQ(value->size(), 100u);
    }
}

TEST(Once, MakerMayReadAnotherOnce) {
    plat::Once<int> base([] { return 20; });
    // A lock shared by every Once and held while a maker runs could block here.
    plat::Once<int> derived([&] { return base.get() + 1; });
    EXPECT_EQ(derived.get(), 21);
}

}  // namespace
