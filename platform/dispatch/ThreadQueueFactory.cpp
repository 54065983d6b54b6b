#include "platform/dispatch/ThreadQueueFactory.h"

#include "platform/foundation/LibraryThread.h"
#include "platform/foundation/ProcessExit.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace plat {

namespace {

// The worker's side, shared with the thread so a queue released on its own worker can detach.
struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> blocks;
    bool closing = false;
};

class ThreadSerialQueue : public SerialQueue {
public:
    ThreadSerialQueue(std::string label, Qos qos)
        : SerialQueue(std::move(label), qos), state_(std::make_shared<WorkerState>()) {
        thread_ = LibraryThread([state = state_, this] { work(state, this); });
        // An idle worker wakes when the process begins to exit: it ends there (held), as a busy one
        // does after its block, instead of outliving the exit handlers while it waits.
        exitId_ = ProcessExit::onExit([state = state_] {
            std::lock_guard lock(state->mutex);
            state->wake.notify_all();
        });
    }

    ~ThreadSerialQueue() override {
        ProcessExit::removeOnExit(exitId_);
        {
            std::lock_guard lock(state_->mutex);
            state_->closing = true;
        }
        state_->wake.notify_all();
        thread_.release();  // released by one of its own blocks, the thread ends after the rest
    }

    void async(std::function<void()> block) override {
        // The block may release this queue before we return: touch only our own reference.
        std::shared_ptr<WorkerState> state = state_;
        {
            std::lock_guard lock(state->mutex);
            state->blocks.push_back(std::move(block));
        }
        state->wake.notify_one();
    }

    void sync(std::function<void()> block) override {
        if (isCurrent()) throw std::logic_error("sync called from a block of its own queue " + label());
        std::packaged_task<void()> task(std::move(block));
        std::future<void> done = task.get_future();
        async([&task] { task(); });
        done.get();  // rethrows what the block threw
    }

private:
    // Runs until the queue closes and no block is left, or until the process exits: the worker
    // then ends after the block it runs (an idle one at once), and the blocks left are kept,
    // neither run nor destroyed.
    // `self` is used only as the identity of the current queue: after the queue object is gone its
    // address is never dereferenced.
    static void work(std::shared_ptr<WorkerState> state, const SerialQueue* self) {
        std::string label = self->label();
        for (;;) {
            if (ProcessExit::begun()) {
                ProcessExit::keep(state);
                return;
            }
            std::function<void()> block;
            {
                std::unique_lock lock(state->mutex);
                state->wake.wait(lock,
                                 [&] { return state->closing || !state->blocks.empty() || ProcessExit::begun(); });
                if (ProcessExit::begun()) continue;
                if (state->blocks.empty()) return;
                block = std::move(state->blocks.front());
                state->blocks.pop_front();
            }
            ProcessExit::Work work;
            if (!work.admitted()) {
                ProcessExit::keep(std::make_shared<std::function<void()>>(std::move(block)));
                ProcessExit::keep(state);
                return;
            }
            CurrentScope current(self);
            try {
                block();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "uncaught exception in queue %s: %s\n", label.c_str(), error.what());
            } catch (...) {
                std::fprintf(stderr, "uncaught exception in queue %s\n", label.c_str());
            }
        }
    }

    std::shared_ptr<WorkerState> state_;
    LibraryThread thread_;
    int exitId_ = 0;
};

}  // namespace

std::shared_ptr<SerialQueue> ThreadQueueFactory::makeSerial(std::string label, Qos qos) {
    return std::make_shared<ThreadSerialQueue>(std::move(label), qos);
}

}  // namespace plat
