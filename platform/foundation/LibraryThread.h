#pragma once
// A thread of the library's own (a queue's worker, a transfer, the error-reporting worker) that a
// host's exit cannot break. Its function ends with `ProcessExit::endThread`: the thread frees its
// OpenSSL state itself and ends, or, once the process has begun to exit, it is held until the
// process ends (its end would free per-thread state while the exit frees the same state).
// `release` (also the destructor) lets the thread go: it waits for the function to end, then joins
// a thread that ends and detaches one that is held; from the thread itself it detaches at once.
// Thread-safety: one owner; `ended` may be read from any thread.
//
//     plat::LibraryThread worker([this] { run(); });
//     ...
//     stopping = true;     // make `run` return
//     worker.release();

#include <functional>
#include <memory>
#include <thread>

#include "platform/foundation/ProcessExit.h"

namespace plat {

class LibraryThread {
public:
    LibraryThread() = default;
    explicit LibraryThread(std::function<void()> body);
    ~LibraryThread();
    LibraryThread(LibraryThread&& other) noexcept = default;
    LibraryThread& operator=(LibraryThread&& other) noexcept;
    LibraryThread(const LibraryThread&) = delete;
    LibraryThread& operator=(const LibraryThread&) = delete;

    // Whether the thread's function has returned: `release` then does not wait.
    bool ended() const;
    // Lets the thread go (see above); nothing once let go.
    void release();

private:
    std::shared_ptr<ProcessExit::ThreadStage> stage_;
    std::thread thread_;
};

}  // namespace plat
