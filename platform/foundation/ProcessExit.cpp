#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/Permanent.h"

#include <openssl/crypto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

namespace {

struct ExitState {
    std::atomic<bool> begun{false};
    std::mutex mutex;  // guards running, held, stops, nextId, kept
    std::condition_variable changed;
    int running = 0;  // Work scopes admitted and not yet ended, on every thread
    int held = 0;  // threads held in endThread until the process ends
    std::map<int, std::function<void()>> stops;
    int nextId = 1;
    std::vector<std::shared_ptr<void>> kept;
};

// Workers and the exit handler use it until the very end of the process.
ExitState& exitState() {
    static plat::Permanent<ExitState> state;
    return *state;
}

// The Work scopes the current thread holds (a host calling `exit` from a library callback).
thread_local int heldHere = 0;

void onProcessExit() {
    auto& state = exitState();
    std::unique_lock lock(state.mutex);
    if (state.begun.exchange(true)) return;
    // Under the lock: an owner removes its callback before it goes, and waits for this to end.
    for (auto& [id, stop] : state.stops) {
        try {
            stop();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "exit: a worker could not be stopped: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "exit: a worker could not be stopped\n");
        }
    }
    state.changed.wait_for(lock, std::chrono::duration<double>(ProcessExit::kExitWaitSeconds),
                           [&] { return state.running <= heldHere; });
}

}  // namespace

void ProcessExit::watch() {
    static std::once_flag once;
    std::call_once(once, [] {
        // OpenSSL registers its exit handler at its first initialisation: before ours.
        OPENSSL_init_crypto(0, nullptr);
        std::atexit(onProcessExit);
    });
}

bool ProcessExit::begun() { return exitState().begun.load(); }

ProcessExit::Work::Work() {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    if (state.begun.load()) return;
    admitted_ = true;
    ++state.running;
    ++heldHere;
}

ProcessExit::Work::~Work() {
    if (!admitted_) return;
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    --state.running;
    --heldHere;
    state.changed.notify_all();
}

int ProcessExit::onExit(std::function<void()> stop) {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.stops.emplace(id, std::move(stop));
    return id;
}

void ProcessExit::removeOnExit(int id) {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    state.stops.erase(id);
}

void ProcessExit::endThread(ThreadStage& stage) {
    auto& state = exitState();
    std::unique_lock lock(state.mutex);
    if (!state.begun.load()) {
        // This thread's OpenSSL state goes now, while no exit can free it at the same time (the
        // exit handler takes this lock first): the thread's end has none left to free.
        OPENSSL_thread_stop();
        stage = ThreadStage::ending;
        state.changed.notify_all();
        return;
    }
    stage = ThreadStage::held;
    ++state.held;
    state.changed.notify_all();
    state.changed.wait(lock, [] { return false; });  // until the process ends
}

ProcessExit::ThreadStage ProcessExit::awaitEnd(const ThreadStage& stage) {
    auto& state = exitState();
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&] { return stage != ThreadStage::running; });
    return stage;
}

ProcessExit::ThreadStage ProcessExit::stage(const ThreadStage& stage) {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    return stage;
}

int ProcessExit::heldThreads() {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    return state.held;
}

void ProcessExit::keep(std::shared_ptr<void> thing) {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    state.kept.push_back(std::move(thing));
}

}  // namespace plat
