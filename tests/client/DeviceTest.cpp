/*
 * Checks what the SDK makes of the device and network data it is given: the marketing name of a
 * machine identifier, the user agent built from the device, and the connection state derived from
 * reachability flags. The tests that need a platform install a fake in a local TestEnv, change the
 * fake and ask the SDK again, so they also show that new values are picked up without reinstalling
 * it.
 */
#include "platform/foundation/Json.h"
#include "platform/net/DeviceInfo.h"
#include "platform/net/Reachability.h"
#include "platform/testing/FakeDeviceInfo.h"
#include "platform/testing/FakeReachability.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Client/Core/Reachability.h"
#include "sdk/Client/Core/UIDeviceModelName.h"
#include "sdk/Client/VADClient.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

TEST(DeviceModelName, MapsMachineIdentifiers) {
    // Matching is on the whole string: a trailing space is enough to miss the table, and a miss
    // returns the input unchanged, so the empty string gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone10,3", "iPhone X"},     {"iPhone10,6", "iPhone X"},
        {"iPad6,3", "iPad Pro"},        {"iPad6,4", "iPad Pro"},
        {"iPad6,7", "iPad Pro"},        {"iPad6,8", "iPad Pro"},
        {"iPhone7,2", "iPhone 6"},      {"iPhone7,1", "iPhone 6 Plus"},
        {"i386", "Simulator"},          {"x86_64", "Simulator"},
        {"iPod5,1", "iPod Touch 5"},    {"iPad5,2", "iPad Mini 4"},
        {"iPhone12,1", "iPhone12,1"},  // unknown model: the identifier itself
        {"iphone10,3", "iphone10,3"},  // case counts
        {"iPhone10,3 ", "iPhone10,3 "}, {"", ""},
    };
    for (const auto& [identifier, name] : cases)
        EXPECT_EQ(UIDevice::modelNameForIdentifier(identifier), name) << identifier;
}

TEST(DeviceModelName, WalksTheWholeMachineField) {
    plat::DeviceInfo::Machine machine{};
    EXPECT_EQ(UIDevice::modelName(machine), "");
    // These 8 characters fill indexes 0 to 7; with the comma at 200 and the digit at 255 the field
    // reads "iPhone10,3". Stopping at the first zero byte would leave "iPhone10".
    const std::string spaced = "iPhone10";
    std::copy(spaced.begin(), spaced.end(), machine.begin());
    machine[200] = ',';
    machine[255] = '3';  // zero bytes in between are skipped, not taken as the end
    EXPECT_EQ(UIDevice::modelName(machine), "iPhone X");
}

TEST(DeviceModelName, ReadsTheInstalledDevice) {
    plat::TestEnv env;
    auto device = std::make_shared<plat::FakeDeviceInfo>();
    env.env().device = device;
    device->setMachine("iPad4,7");
    device->setSystemName("iOS");
    // Splitting at the dots gives "13", "", "3" and "", and the empty parts are dropped, leaving
    // the two expected below.
    device->setSystemVersion("13..3.");
    EXPECT_EQ(UIDevice::modelName(), "iPad Mini 3");

    auto agent = plat::parseJson(VADClient::create()->constructUserAgent());
    ASSERT_TRUE(agent);
    const plat::Any expected(plat::Dict{
        {"deviceName", "iPad Mini 3"}, {"os", "iOS"}, {"osVersion", plat::Array{"13", "3"}}, {"isMobile", true}});
    // Compares the whole dictionary, so an additional key in the user agent fails the test too.
    EXPECT_EQ(*agent, expected);
    // A version without a dot still has to become an array, here of one element.
    device->setSystemVersion("14");
    agent = plat::parseJson(VADClient::create()->constructUserAgent());
    ASSERT_TRUE(agent);
    EXPECT_EQ(*agent->find("osVersion"), plat::Any(plat::Array{"14"}));
}

TEST(Reachability, ConnectedOnlyWhenReachableWithoutConnectionRequired) {
    plat::TestEnv env;
    auto fake = std::make_shared<plat::FakeReachability>();
    env.env().reachability = fake;
    // Bit 0x2 must be set and bit 0x4 clear; 0x1 and 0x10000 do not change the answer. Thus 0x2 |
    // 0x4 is not connected although 0x2 is set, and absent flags count as not connected.
    const std::pair<std::optional<uint32_t>, bool> cases[] = {
        {0x2, true},       {0x2 | 0x4, false},    {0x4, false},          {0x0, false},
        {0x2 | 0x1, true}, {0x2 | 0x10000, true}, {std::nullopt, false},
    };
    for (const auto& [flags, connected] : cases) {
        fake->setFlags(flags);
        // 999 only labels the case without flags in a failure message.
        EXPECT_EQ(Reachability::isConnectedToNetwork(), connected) << (flags ? *flags : 999);
    }
}

}  // namespace
}  // namespace vemo
