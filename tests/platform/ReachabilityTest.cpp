/*
 * Checks the network reachability and device information services, both the fakes and the versions
 * that ask the system. A fake is placed in the TestEnv's Env and then read through
 * plat::reachability() or plat::deviceInfo(), the same way other code reaches it. The test keeps
 * its own pointer to the fake, so later changes show up in the next read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/DeviceInfo.h"
#include "platform/net/Reachability.h"
#include "platform/testing/FakeDeviceInfo.h"
#include "platform/testing/FakeReachability.h"
#include "platform/testing/TestEnv.h"

namespace {

TEST(ReachabilityTest, FakeCountsReadsAndGivesSetFlags) {
    plat::TestEnv env;
    auto fake = std::make_shared<plat::FakeReachability>();
    env.env().reachability = fake;
    EXPECT_EQ(plat::reachability().flagsForZeroAddress(), plat::Reachability::kReachable);
    fake->setFlags(plat::Reachability::kReachable | plat::Reachability::kConnectionRequired);
    // The literal pins the numeric value of the two flags together, which a comparison with the
    // constants would not.
    EXPECT_EQ(plat::reachability().flagsForZeroAddress(), 0x6u);
    fake->setFlags(std::nullopt);
    EXPECT_EQ(plat::reachability().flagsForZeroAddress(), std::nullopt);
    // One for each of the three reads above; setFlags does not count.
    EXPECT_EQ(fake->callCount(), 3);
}

TEST(ReachabilityTest, InterfaceReadGivesOnlyTheReachableFlag) {
    auto flags = plat::InterfaceReachability().flagsForZeroAddress();
    ASSERT_TRUE(flags);  // getifaddrs works on any Linux host
    // Masks out the one permitted flag; whatever bit is left over is a failure. Being offline
    // passes too.
    EXPECT_EQ(*flags & ~plat::Reachability::kReachable, 0u);
}

TEST(DeviceInfoTest, UnameGivesTheRawMachineField) {
    plat::UnameDeviceInfo device;
    EXPECT_EQ(device.systemName(), "Linux");
    EXPECT_FALSE(device.systemVersion().empty());
    auto machine = device.unameMachine();
    // strnlen stops at the end of the array, so a field with no terminating zero is not read past.
    std::string text(machine.data(), strnlen(machine.data(), machine.size()));
    EXPECT_FALSE(text.empty());
    // Everything after the text is zero, over all 256 bytes.
    EXPECT_TRUE(
        std::all_of(machine.begin() + static_cast<long>(text.size()), machine.end(), [](char c) { return c == 0; }));
}

TEST(DeviceInfoTest, FakeIsSettableAndInstalledThroughEnv) {
    plat::TestEnv env;
    auto fake = std::make_shared<plat::FakeDeviceInfo>();
    env.env().device = fake;
    EXPECT_EQ(plat::deviceInfo().systemVersion(), "6.1.0-13-amd64");
    EXPECT_EQ(std::string(plat::deviceInfo().unameMachine().data()), "x86_64");
    fake->setSystemName("iOS");
    fake->setSystemVersion("17.2");
    // The braces zero the array, so raw[1] is the zero byte in the middle.
    plat::DeviceInfo::Machine raw{};
    raw[0] = 'i';
    raw[2] = 'P';  // a zero byte in the middle is kept as it is
    raw[255] = 'x';
    fake->setMachineBytes(raw);
    EXPECT_EQ(plat::deviceInfo().systemName(), "iOS");
    EXPECT_EQ(plat::deviceInfo().systemVersion(), "17.2");
    EXPECT_EQ(plat::deviceInfo().unameMachine(), raw);
    fake->setMachine(std::string(300, 'a'));
    // 300 characters do not fit in 256 bytes: the text is cut, and the last byte holds a letter
    // instead of a terminator.
    EXPECT_EQ(plat::deviceInfo().unameMachine()[255], 'a');
}

}  // namespace
