#pragma once
// Common set-up of the screen tests: the fake environment (virtual clock, manual queues, the main
// loop attached to the test thread) and every class-wide UI state reset before and after each test.

#include <gtest/gtest.h>

#include <optional>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.emplace();
        plat::testing::resetProcessState();
    }
    void TearDown() override {
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }
    plat::VirtualClock& clock() { return env->clock(); }
    size_t drain() { return env->drain(); }

    std::optional<plat::TestEnv> env;
};
