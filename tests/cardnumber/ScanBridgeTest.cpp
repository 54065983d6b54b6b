// The card-scan bridge over the recognizer stand-in: incomplete results, the camera stopped before
// the hand-over, a released delegate, reports from another thread, and the usable pieces of a
// result.
#include "sdk/CardScanInterop.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/testing/FakeCardsRecognizer.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <thread>

namespace vemo {
namespace {

using plat::camera::CardsRecognizerResult;

// Records what the bridge delivers and on which thread. It writes into the same log as the fake
// recognizer, so a test can compare the position of "didRecognize" with that of "start" and
// "stop".
class Receiver : public plat::Object, public CardScanInteropDelegate {
public:
    explicit Receiver(std::shared_ptr<plat::FakeCardsRecognizerClass> log) : log_(std::move(log)) {}
    std::string className() const override { return "Receiver"; }
    void didRecognize(const plat::Ref<ScanData>& data) override {
        // The thread is noted per delivery, so onMain and received stay index-aligned.
        onMain.push_back(plat::MainQueue::isMainThread());
        received.push_back(data);
        if (log_) log_->append("didRecognize");
    }
    std::vector<plat::Ref<ScanData>> received;
    std::vector<bool> onMain;

private:
    std::shared_ptr<plat::FakeCardsRecognizerClass> log_;
};

// The pieces are deliberately raw: spaces in the number, a one-digit month and a two-digit year. A
// test that expects "4970100000000003" and "07/2029" thus also proves that the result was
// converted on its way to the delegate.
CardsRecognizerResult completed() {
    CardsRecognizerResult r;
    r.isCompleted = true;
    r.recognizedNumber = "4970 1000 0000 0003";
    r.recognizedHolderName = "JANE DOE";
    r.recognizedExpireDateMonth = "7";
    r.recognizedExpireDateYear = "29";
    return r;
}

class ScanBridgeTest : public ::testing::Test {
protected:
    plat::TestEnv env_;
    // Member order matters here: the fake is installed into the frameworks of env_, and receiver_
    // below takes the fake as its log, so each must be built after the one it uses.
    std::shared_ptr<plat::FakeCardsRecognizerClass> fake_ = plat::FakeCardsRecognizerClass::install(env_.frameworks());
    std::shared_ptr<Receiver> receiver_ = std::make_shared<Receiver>(fake_);
    plat::Ref<plat::ui::View> container_ = plat::ui::View::make({0, 0, 375, 667});

    // The bridge gets the receiver without keeping it alive; the fixture's receiver_ is what holds
    // it, and resetting that member is how a test releases the delegate.
    plat::Ref<CardScanInterop> makeBridge() {
        return CardScanInterop::make(container_, plat::ui::Color::rgb(0.2, 0.2, 0.4), "Portrait only",
                                     plat::ui::Color::white(), receiver_);
    }
};

TEST_F(ScanBridgeTest, CreatesTheRecognizerOverTheContainer) {
    auto bridge = makeBridge();
    ASSERT_TRUE(bridge->recognizer);
    // The recognizer is already there before any scan starts, so it is created with the bridge and
    // startScan merely starts it. This is why two starts leave the created count at 1.
    auto recognizer = fake_->last();
    ASSERT_TRUE(recognizer);
    EXPECT_EQ(recognizer->settings().container, container_);
    EXPECT_EQ(recognizer->settings().resultMode, 0);
    EXPECT_EQ(recognizer->settings().unavailableOrientationMessage, "Portrait only");
    bridge->startScan();
    bridge->startScan();  // a second scan on the same screen: the same recognizer
    EXPECT_EQ(fake_->createdCount(), 1u);
    EXPECT_EQ(recognizer->calls(), (std::vector<std::string>{"start", "start"}));
}

TEST_F(ScanBridgeTest, IncompleteResultIsIgnoredAndTheCameraKeepsRunning) {
    auto bridge = makeBridge();
    bridge->startScan();
    auto result = completed();
    result.isCompleted = false;
    EXPECT_TRUE(fake_->last()->report(result));
    // Drained before checking, so that a delivery wrongly queued for later would be seen too.
    env_.drain();
    EXPECT_TRUE(receiver_->received.empty());
    EXPECT_TRUE(fake_->last()->isCameraRunning());
}

TEST_F(ScanBridgeTest, CompletedResultStopsTheCameraBeforeTheDelegateHearsIt) {
    auto bridge = makeBridge();
    bridge->startScan();
    fake_->last()->report(completed());
    // No drain is needed before this check: a report made on the main thread is handled within the
    // report call. The log fixes the order, with the camera stopped before the delegate runs.
    EXPECT_EQ(fake_->log(), (std::vector<std::string>{"start", "stop", "didRecognize"}));
    ASSERT_EQ(receiver_->received.size(), 1u);
    const auto& data = *receiver_->received[0];
    EXPECT_EQ(data.recognizedNumber, "4970100000000003");
    EXPECT_EQ(data.recognizedHolderName, "JANE DOE");
    EXPECT_EQ(data.expiryDateValue(), "07/2029");
}

TEST_F(ScanBridgeTest, ReleasedDelegateDropsTheResultButTheCameraStops) {
    auto bridge = makeBridge();
    bridge->startScan();
    // Drops the last strong reference between the start and the report, as when a screen goes away
    // during a scan. The bridge must still stop the camera, since that does not depend on anyone
    // listening.
    receiver_.reset();
    fake_->last()->report(completed());
    EXPECT_FALSE(fake_->last()->isCameraRunning());
    EXPECT_EQ(fake_->log(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(ScanBridgeTest, OffMainReportIsHandedOverOnTheMainThread) {
    auto bridge = makeBridge();
    bridge->startScan();
    auto recognizer = fake_->last();
    // Joining at once means the report has returned before the checks, so whatever is still undone
    // must be waiting in the main queue. Stopping the camera waits there as well as the delivery,
    // hence the camera still runs until the drain.
    std::thread([recognizer] { recognizer->report(completed()); }).join();
    EXPECT_TRUE(receiver_->received.empty());  // not inside the recognizer's thread
    EXPECT_TRUE(recognizer->isCameraRunning());
    env_.drain();
    ASSERT_EQ(receiver_->received.size(), 1u);
    // Compares the whole list, so it proves both that there was one delivery and that it ran on
    // the main thread.
    EXPECT_EQ(receiver_->onMain, std::vector<bool>{true});
    EXPECT_EQ(fake_->log(), (std::vector<std::string>{"start", "stop", "didRecognize"}));
}

TEST_F(ScanBridgeTest, OffMainReportForADroppedBridgeIsLost) {
    auto bridge = makeBridge();
    auto recognizer = fake_->last();
    std::thread([recognizer] { recognizer->report(completed()); }).join();
    // The bridge goes after the report was queued and before the queue runs. The queued work must
    // therefore not keep the bridge alive, or the receiver would still get the result.
    bridge.reset();
    env_.drain();
    EXPECT_TRUE(receiver_->received.empty());
}

TEST_F(ScanBridgeTest, WithoutTheFrameworkNothingHappens) {
    // Must come before makeBridge, because the recognizer is looked up while the bridge is built.
    // Without one, starting and stopping have to be harmless, also for a bridge made without
    // arguments.
    env_.frameworks().clear();
    EXPECT_FALSE(CardScanInterop::isRecognizerAvailable());
    auto bridge = makeBridge();
    EXPECT_FALSE(bridge->recognizer);
    bridge->startScan();
    bridge->stopScan();
    auto plain = CardScanInterop::make();
    EXPECT_FALSE(plain->recognizer);
    plain->startScan();
    EXPECT_EQ(fake_->createdCount(), 0u);
}

TEST(ScanData, OnlyUsablePiecesAreKept) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt number, name, month, year;
        Opt keptNumber, keptName, expiry;
    };
    // The number, the name and the expiry are judged separately: a number with a dash is dropped
    // while the name beside it stays. Month and year stand or fall together, so "12" without a
    // year gives no expiry. A one-digit month is padded and a two-digit year gets 20 in front, so
    // "7" and "29" would read 07/2029. An empty string counts as missing.
    const Case cases[] = {
        {"4970100000000003", "JANE DOE", "07", "29", "4970100000000003", "JANE DOE", "07/2029"},
        {"4970 1000 0000 0003", "J", "7", "2031", "4970100000000003", "J", "07/2031"},  // four digits as they are
        {"", "", "", "", {}, {}, {}},
        {{}, {}, "12", {}, {}, {}, {}},
        {"4970-1000", "X", "13", "29", {}, "X", {}},  // a dash, month 13
        {"4970\xd9\xa4", "X", "00", "2x", {}, "X", {}},  // a non-ASCII digit, month 0, letter in year
        {"4970", "X", "1", "202", "4970", "X", {}},  // a three-digit year
        {"4970", "X", "123", "29", "4970", "X", {}},
    };
    for (const auto& c : cases) {
        CardsRecognizerResult r;
        r.isCompleted = true;
        r.recognizedNumber = c.number;
        r.recognizedHolderName = c.name;
        r.recognizedExpireDateMonth = c.month;
        r.recognizedExpireDateYear = c.year;
        auto data = ScanData::from(r);
        // The raw input is added to the failure message, with "-" for a missing piece, to tell
        // which row failed.
        EXPECT_EQ(data->recognizedNumber, c.keptNumber) << c.number.value_or("-");
        EXPECT_EQ(data->recognizedHolderName, c.keptName);
        EXPECT_EQ(data->expiryDateValue(), c.expiry) << c.month.value_or("-") << "/" << c.year.value_or("-");
    }
}

}  // namespace
}  // namespace vemo
