#pragma once
// Test support only: records what the platform's main-thread violation handler is told while it
// lives, and puts the previous handler back when it goes. `offTheMainThread(call)` runs `call` on a
// thread of its own, joined before it returns. An entry point that checks the thread before
// anything else is the first name recorded. Create and destroy on the main thread.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/MainQueue.h"

namespace vemo {

class MainThreadViolations {
public:
    MainThreadViolations()
        : previous_(plat::setMainThreadViolationHandler([this](const char* what) { names.push_back(what); })) {}
    ~MainThreadViolations() { plat::setMainThreadViolationHandler(previous_); }
    MainThreadViolations(const MainThreadViolations&) = delete;
    MainThreadViolations& operator=(const MainThreadViolations&) = delete;

    static void offTheMainThread(const std::function<void()>& call) { std::thread(call).join(); }

    std::vector<std::string> names;

private:
    plat::MainThreadViolationHandler previous_;
};

}  // namespace vemo
