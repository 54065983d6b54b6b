#include "platform/foundation/Object.h"
#include "platform/foundation/Once.h"

#include <gtest/gtest.h>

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
    plat::resetAllStaticsForTests();
    EXPECT_EQ(once.get(), 2);
}

}  // namespace
