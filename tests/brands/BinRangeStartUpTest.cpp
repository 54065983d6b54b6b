// Start-up does not wait for the BIN-range download: with the production worker queues and a
// transport that holds the download until the test lets it go, `Vemo::initialize` returns while the
// download is held, and the file arrives afterwards.
#include "BrandsTestEnv.h"

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/net/HttpTransport.h"

#include <gtest/gtest.h>
#include <vemo/Vemo.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

const std::string kServed = R"({"ranges": {"3": {"t": 1}}, "values": {"1": "AMEX"}})";

// Answers every download with kServed once the test releases it. The wait is bounded only so that
// a caller wrongly blocked on the download cannot hang the test run.
class HeldTransport : public plat::HttpTransport {
public:
    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions&) override {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(30), [&] { return isReleased_; });
        ++answered_;
        plat::HttpResult result;
        result.response = plat::HttpResponse{200, request.url, {}};
        result.body = plat::Bytes(kServed.begin(), kServed.end());
        return result;
    }
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override {
        done(perform(request, options));
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
    }
    int answered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    int answered_ = 0;
};

// The production worker queues, watched without being kept alive, so the test can wait for the work
// of a queue that still exists.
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

TEST(BinRangeStartUp, InitializeReturnsWhileTheDownloadIsHeldAndTheFileArrivesLater) {
    BrandsTestEnv env;
    auto queues = std::make_shared<WatchedThreadQueues>();
    auto transport = std::make_shared<HeldTransport>();
    env.env.env().queues = queues;
    env.env.env().http = transport;

    Vemo::initialize(BrandsTestEnv::kPublicKey);
    EXPECT_EQ(transport->answered(), 0);  // initialize did not wait for the download
    EXPECT_FALSE(env.fs->contents(env.libraryFile()));

    transport->release();
    queues->waitForLiveQueues();
    EXPECT_EQ(transport->answered(), 1);
    const auto stored = env.fs->contents(env.libraryFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(stored->begin(), stored->end()), kServed);
    EXPECT_TRUE(env.events().empty());
}

}  // namespace
}  // namespace vemo
