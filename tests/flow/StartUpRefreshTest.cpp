// Start-up does not wait for the BIN-range refresh. With the production worker queues and a
// transport that holds the download until the test lets it go: `Vemo::initialize` returns while the
// download is held and the file arrives after the release; an environment torn down (and a new one
// made) while the refresh is held leaves the refresh everything it uses, and the file still lands
// in the file system of the environment the refresh was started in, never in the next one.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vemo/Vemo.h>

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/net/HttpTransport.h"
#include "platform/testing/MemoryFileSystem.h"
#include "platform/testing/TestEnv.h"

namespace vemo::test {
namespace {

const std::string kKey = "12345678:testpublickey_startup0123456789";
const std::string kServed = R"({"ranges": {"3": {"t": 1}}, "values": {"1": "AMEX"}})";
const std::string kStoredCopy = "/Library/BINRangeFile.json";

// What the held transport and the test share: the transport may be gone (with the refresh that
// held it last) while the test still waits on the gate.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false;  // a download is waiting for the release
    bool released = false;
    int answered = 0;
    bool gone = false;  // the transport was destroyed

    // Waits until `done` holds. The bound only keeps a wrong caller (one that waits for the
    // download itself) from hanging the run; no passing run comes near it.
    template <class Done> bool waitFor(Done done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), done);
    }
    void update(const std::function<void()>& change) {
        std::lock_guard lock(mutex);
        change();
        changed.notify_all();  // under the lock: a waiter may destroy what it waited for
    }
    int answeredCount() {
        std::lock_guard lock(mutex);
        return answered;
    }
    bool isGone() {
        std::lock_guard lock(mutex);
        return gone;
    }
};

// Answers every download with kServed once the gate is released.
class HeldTransport : public plat::HttpTransport {
public:
    explicit HeldTransport(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~HeldTransport() override {
        gate_->update([&] { gate_->gone = true; });
    }

    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions&) override {
        gate_->update([&] { gate_->asked = true; });
        gate_->waitFor([&] { return gate_->released; });
        gate_->update([&] { ++gate_->answered; });
        plat::HttpResult result;
        result.response = plat::HttpResponse{200, request.url, {}};
        result.body = plat::Bytes(kServed.begin(), kServed.end());
        return result;
    }
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override {
        done(perform(request, options));
    }

private:
    std::shared_ptr<Gate> gate_;
};

// The production worker queues, watched without being kept alive, so the test can wait for the
// work of the queues that still exist.
class WatchedThreadQueues : public plat::QueueFactory {
public:
    std::shared_ptr<plat::SerialQueue> makeSerial(std::string label, plat::Qos qos) override {
        auto queue = threads_.makeSerial(std::move(label), qos);
        std::lock_guard lock(mutex_);
        made_.push_back(queue);
        return queue;
    }
    // Waits until every queue made so far that still exists has run what it was given.
    void waitForLiveQueues() {
        std::vector<std::weak_ptr<plat::SerialQueue>> made;
        {
            std::lock_guard lock(mutex_);
            made = made_;
        }
        for (const auto& weak : made)
            if (auto queue = weak.lock()) queue->sync([] {});
    }

private:
    plat::ThreadQueueFactory threads_;
    std::mutex mutex_;
    std::vector<std::weak_ptr<plat::SerialQueue>> made_;
};

std::string text(const std::optional<plat::Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

TEST(StartUpRefresh, InitializeReturnsWhileTheDownloadIsHeldAndTheFileArrivesAfterTheRelease) {
    plat::TestEnv env;
    auto gate = std::make_shared<Gate>();
    auto queues = std::make_shared<WatchedThreadQueues>();
    env.env().queues = queues;
    env.env().http = std::make_shared<HeldTransport>(gate);

    Vemo::initialize(kKey);
    EXPECT_EQ(gate->answeredCount(), 0) << "initialize waited for the download";
    ASSERT_TRUE(gate->waitFor([&] { return gate->asked; }));
    EXPECT_FALSE(env.fileSystem().contents(kStoredCopy)) << "stored before the download was answered";

    gate->update([&] { gate->released = true; });
    queues->waitForLiveQueues();
    EXPECT_EQ(gate->answeredCount(), 1);
    EXPECT_EQ(text(env.fileSystem().contents(kStoredCopy)), kServed);
    for (const auto& client : env.errorReporting().clients()) EXPECT_TRUE(client->events().empty());
}

TEST(StartUpRefresh, AnEnvironmentTornDownWhileTheRefreshIsHeldLeavesItWhatItUses) {
    auto gate = std::make_shared<Gate>();
    std::shared_ptr<plat::MemoryFileSystem> startedIn;
    {
        plat::TestEnv env;
        env.env().queues = std::make_shared<plat::ThreadQueueFactory>();
        env.env().http = std::make_shared<HeldTransport>(gate);
        startedIn = std::static_pointer_cast<plat::MemoryFileSystem>(env.env().fileSystem);
        Vemo::initialize(kKey);
        ASSERT_TRUE(gate->waitFor([&] { return gate->asked; }));
    }
    // The next environment resets the library's statics while the refresh is held.
    plat::TestEnv next;
    EXPECT_FALSE(gate->isGone()) << "the refresh let go of its transport before it was answered";

    gate->update([&] { gate->released = true; });
    // The refresh held the transport last: once it is gone, the refresh has ended.
    ASSERT_TRUE(gate->waitFor([&] { return gate->gone; }));
    EXPECT_EQ(gate->answeredCount(), 1);
    EXPECT_EQ(text(startedIn->contents(kStoredCopy)), kServed);
    EXPECT_FALSE(next.fileSystem().contents(kStoredCopy)) << "the refresh wrote into the next environment";
}

}  // namespace
}  // namespace vemo::test
