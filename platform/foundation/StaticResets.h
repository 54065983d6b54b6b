#pragma once
// The one registry of process-wide state. Every state that lives for the process (a `plat::Once`, a
// class-wide record, the windows, the main queue's blocks) registers how to put itself back, from
// its own .cpp file and on first use; no header names a reset. The testing layer's
// `plat::testing::resetProcessState()` (platform/testing/ProcessState.h), linked by test programs
// and tools only, runs them all: stage by stage, each stage's resets in registration order.
// The registry is no export of a shipped object: its code (StaticResets.cpp) is linked, hidden, into
// each shared object that registers (libvemo_platform.so, libVemoPaymentSDK.so…), which so keeps a
// private registry that nothing in it ever runs; the static builds the test programs and tools link
// hold it once, so there every state of the program is in one registry.
// Thread-safety: registering from any thread; the resets run while no other thread uses the state.
//
//     State& state() {
//         static State s;
//         static const detail::RegisteredReset reset([] { s = State(); });
//         return s;
//     }

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace plat::detail {

// When a reset runs:
//  owners  what owns objects whose destruction reaches other state (the windows and their view
//          trees, the first responder, pending camera answers): first, so that whatever their
//          destruction records is put back with the values;
//  values  class-wide settings and records;
//  frozen  values made at first use from the installed Env (every Once) and the default
//          notification centre's registrations: what a test forgets alone after changing the Env
//          (`plat::testing::forgetFrozenValues()`);
//  queue   the main queue's blocks: last, as every earlier reset may queue some.
enum class ResetStage { owners, values, frozen, queue };

// Keeps `reset` until unregistered (a Once removes its own when destroyed); returns its id.
int registerStaticReset(std::function<void()> reset, ResetStage stage = ResetStage::values);
void unregisterStaticReset(int id);

// Registers its reset when made: a function-local static beside the state it puts back.
struct RegisteredReset {
    explicit RegisteredReset(std::function<void()> reset, ResetStage stage = ResetStage::values) {
        registerStaticReset(std::move(reset), stage);
    }
};

// The registered resets of those stages in the order they run (the testing layer, linked into the
// same program, calls it).
std::vector<std::function<void()>> staticResets(std::initializer_list<ResetStage> stages);

}  // namespace plat::detail
