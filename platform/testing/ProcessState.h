#pragma once
// Test support: puts the process-wide state back, through the one registry every such state
// registers its reset with (platform/foundation/StaticResets.h, which lists the stages).
//
//  resetProcessState   everything, as a fresh process has it: windows and their view trees, the
//                      class-wide UI, web and camera state, every value frozen at first use, the
//                      default notification centre's registrations and, last, the main queue's
//                      blocks and due callbacks (the display-pass hook and nib registrations stay).
//                      `plat::TestEnv` calls it when made and when destroyed; a test calls it
//                      between cases that must not see each other's state.
//  forgetFrozenValues  the `frozen` stage alone: every plat::Once and the default notification
//                      centre's registrations, so that the next use makes the values from the Env
//                      a test just changed (a bundle, a theme file); windows and queues stay.
//
// Main thread, while no other thread uses the state.

namespace plat::testing {

void resetProcessState();
void forgetFrozenValues();

}  // namespace plat::testing
