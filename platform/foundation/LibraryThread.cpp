#include "platform/foundation/LibraryThread.h"

#include <utility>

namespace plat {

LibraryThread::LibraryThread(std::function<void()> body)
    : stage_(std::make_shared<ProcessExit::ThreadStage>(ProcessExit::ThreadStage::running)) {
    ProcessExit::watch();
    thread_ = std::thread([body = std::move(body), stage = stage_]() mutable {
        body();
        body = nullptr;  // what the function holds goes before the thread's end
        ProcessExit::endThread(*stage);
    });
}

LibraryThread::~LibraryThread() { release(); }

LibraryThread& LibraryThread::operator=(LibraryThread&& other) noexcept {
    if (this != &other) {
        release();
        stage_ = std::move(other.stage_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

bool LibraryThread::ended() const {
    return !stage_ || ProcessExit::stage(*stage_) != ProcessExit::ThreadStage::running;
}

void LibraryThread::release() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // let go by its own function: it ends after the rest of it
    } else if (ProcessExit::awaitEnd(*stage_) == ProcessExit::ThreadStage::held) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

}  // namespace plat
