/*
 * Tests the delivery rules of NotificationCenter. A post calls the matching handlers before it
 * returns, in the order they were registered, even when a handler posts again or changes the
 * registrations midway. An observer is identified by its address, so plain ints are enough, while
 * a shared pointer passed along with it lets the registration lapse when the object dies. The
 * `listen` helper registers handlers that write to a log, which the tests compare. The remaining
 * tests cover typed reads of user info, use from several threads, the recorder and the reset of
 * the default center.
 */
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Once.h"
#include "platform/testing/NotificationRecorder.h"
#include "platform/testing/ProcessState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::Notification;
using plat::NotificationCenter;
using plat::Ref;

// The smallest concrete plat::Object, for tests that need a real sender or an observer whose
// lifetime matters.
class Observer : public plat::Object {
public:
    std::string className() const override { return "Observer"; }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // Registers `tag` on `name`, logging "tag:name" when called.
    plat::ObserverId listen(const void* observer, const std::string& name, const std::string& tag,
                            std::function<void()> then = nullptr) {
        // The empty second argument means there is no lifetime to watch, so the registration stays
        // until it is removed. The null sender accepts posts from any sender. `tag` and `then` are
        // captured by value because the handler outlives this call.
        return center.addObserver(observer, {}, name, nullptr, [this, tag, then](const Notification& n) {
            log.push_back(tag + ":" + n.name);
            if (then) then();
        });
    }

    NotificationCenter center;
    std::vector<std::string> log;
    // Only the addresses count; the values are never read.
    int a = 0, b = 0, c = 0;  // observer identities
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrder) {
    listen(&a, "X", "a");
    listen(&b, "Y", "b");
    listen(&c, "X", "c");
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "c:X"}));
    center.post("Z");  // nobody listens: lost
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NotificationCenterTest, NestedPostCompletesFirst) {
    // Y is posted and fully delivered inside a's handler, so "b:Y" is logged before c gets its
    // turn for X.
    listen(&a, "X", "a", [&] { center.post("Y"); });
    listen(&b, "Y", "b");
    listen(&c, "X", "c");
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "b:Y", "c:X"}));
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextOne) {
    listen(&a, "X", "a", [&] {
        // The size is 1 only in the first call, so b is registered once. Without this check the
        // second post would add it again.
        if (log.size() == 1) listen(&b, "X", "b");
    });
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X"}));
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "a:X", "b:X"}));
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreSkipped) {
    // b is still registered when the post begins and is gone before its turn, so delivery has to
    // check each registration again just before calling it.
    listen(&a, "X", "a", [&] { center.removeObserver(&b); });
    listen(&b, "X", "b");
    listen(&c, "X", "c", [&] { center.removeObserver(&c, "X"); });  // removes itself mid-call
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "c:X"}));
    // Only a is left. Its handler asks to remove b once more, which finds nothing and changes
    // nothing.
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "c:X", "a:X"}));
}

TEST_F(NotificationCenterTest, DuplicateRegistrationsAreCalledOnceEach) {
    listen(&a, "X", "a");
    listen(&a, "X", "a");
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"a:X", "a:X"}));
    // Removal by identity takes out both registrations at once, so the log stays at two entries.
    center.removeObserver(&a);
    center.post("X");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NotificationCenterTest, ExpiredObserversAreSkippedAndPurged) {
    auto observer = std::make_shared<Observer>();
    // The raw pointer serves as the identity, and the shared pointer tells the center when the
    // observer is gone.
    center.addObserver(observer.get(), observer, "X", nullptr, [&](const Notification&) { log.push_back("alive"); });
    listen(&a, "X", "a");
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"alive", "a:X"}));

    observer.reset();  // never removed itself
    // The death of the observer alone does not remove its registration. The next post meets it,
    // skips it and purges it, and the count falls from 2 to 1.
    EXPECT_EQ(center.observerCount(), 2u);
    center.post("X");
    EXPECT_EQ(log, (std::vector<std::string>{"alive", "a:X", "a:X"}));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, ObserverStaysAliveWhileItsHandlerRuns) {
    auto observer = std::make_shared<Observer>();
    plat::Weak<Observer> weak = observer;
    // The handler reaches the test's reference through this pointer and holds no copy of its own.
    // A captured copy would keep the object alive and the last check would fail.
    Ref<Observer>* owner = &observer;
    bool aliveDuringCall = false;
    center.addObserver(observer.get(), observer, "X", nullptr, [&](const Notification&) {
        owner->reset();  // the last outside reference goes during the call
        aliveDuringCall = !weak.expired();
    });
    // The center has to hold a strong reference for the length of the call: the object survives
    // the reset inside the handler and is gone once the post returns.
    center.post("X");
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(weak.expired());
}

TEST_F(NotificationCenterTest, RemoveObserverForms) {
    auto sender = std::make_shared<Observer>();
    auto other = std::make_shared<Observer>();
    listen(&a, "X", "aX");
    listen(&a, "Y", "aY");
    listen(&b, "X", "bX");
    // Registered for one sender only, so a post of X with another sender or with none does not
    // reach it.
    center.addObserver(&c, {}, "X", sender.get(), [&](const Notification&) { log.push_back("c from sender"); });

    center.post("X", other);  // c filters on its sender
    EXPECT_EQ(log, (std::vector<std::string>{"aX:X", "bX:X"}));
    log.clear();

    center.removeObserver(&a, "X");  // only that name
    center.post("X", sender);
    center.post("Y");
    EXPECT_EQ(log, (std::vector<std::string>{"bX:X", "c from sender", "aY:Y"}));
    log.clear();

    // c is registered for `sender`, so naming `other` matches nothing and c still answers the post
    // below.
    center.removeObserver(&c, "X", other.get());  // another sender: nothing removed
    center.removeObserver(&a);  // every registration of a
    auto id = listen(&a, "X", "again");
    // Removal by id takes out just the registration that `listen` returned.
    center.removeObserver(id);
    center.post("X", sender);
    // Reaches nobody, since the removal of a above also dropped its registration for Y.
    center.post("Y");
    EXPECT_EQ(log, (std::vector<std::string>{"bX:X", "c from sender"}));
}

TEST_F(NotificationCenterTest, PassesSenderAndUserInfo) {
    auto sender = std::make_shared<Observer>();
    std::vector<Notification> got;
    // Each notification is copied, so it can be examined after the post has returned.
    center.addObserver(&a, {}, "X", nullptr, [&](const Notification& n) { got.push_back(n); });
    center.post("X", sender, plat::Dict{{"kRenderTagValue", plat::Any(302)}});
    center.post("X");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].object, sender);
    // value() returns a pointer that is null both for a missing key and when there is no user info
    // at all.
    ASSERT_NE(got[0].value("kRenderTagValue"), nullptr);
    EXPECT_EQ(got[0].value("missing"), nullptr);
    EXPECT_EQ(got[1].object, nullptr);
    EXPECT_FALSE(got[1].userInfo.has_value());
    EXPECT_TRUE(got[1].userInfoOrEmpty().empty());
    EXPECT_EQ(got[1].value("kRenderTagValue"), nullptr);
}

TEST(Notification, TypedUserInfoReadsAreStrict) {
    auto field = std::make_shared<Observer>();
    const Notification n{"X", nullptr,
                         plat::Dict{{"tag", plat::Any(302)},
                                    {"text", plat::Any(std::string("302"))},
                                    {"busy", plat::Any(true)},
                                    {"field", plat::Any(Ref<plat::Object>(field))}}};
    EXPECT_EQ(n.get<int64_t>("tag"), 302);
    EXPECT_EQ(n.get<int64_t>("text"), std::nullopt);  // a text is not a number
    EXPECT_EQ(n.get<std::string>("text"), "302");
    EXPECT_EQ(n.get<bool>("busy"), true);
    EXPECT_EQ(n.get<int64_t>("busy"), std::nullopt);  // a Bool is not a number
    EXPECT_EQ(n.get<bool>("tag"), std::nullopt);
    // Stored as a reference to the base class, yet readable as the concrete one.
    EXPECT_EQ(n.get<Ref<Observer>>("field"), field);
    EXPECT_EQ(n.get<bool>("missing"), std::nullopt);
    const Notification bare{"X", nullptr, std::nullopt};  // no user info reads like an empty one
    EXPECT_EQ(bare.get<bool>("busy"), std::nullopt);
}

TEST_F(NotificationCenterTest, BookkeepingIsThreadSafe) {
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread uses the address of its own local, so the four identities differ and a
            // thread removes only its own registrations.
            int identity = 0;
            for (int i = 0; i < 200; ++i) {
                // A post from another thread may call this handler too, which is why the counter
                // is atomic.
                center.addObserver(&identity, {}, "T", nullptr, [&](const Notification&) { ++delivered; });
                center.post("T");  // reaches at least this thread's own registration
                center.removeObserver(&identity);
            }
        });
    for (auto& thread : threads) thread.join();
    // Four threads post 200 times each, and each post reaches at least the poster's own
    // registration, giving 800. Overlapping threads push the number higher, so it is only a lower
    // bound.
    EXPECT_GE(delivered.load(), 800);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationRecorder, RecordsEveryPostInOrder) {
    NotificationCenter center;
    auto sender = std::make_shared<Observer>();
    // Made before the first post, because posts are not kept for later observers.
    plat::NotificationRecorder recorder(center);
    center.post("first", sender);
    center.post("second", nullptr, plat::Dict{{"k", plat::Any(true)}});
    center.post("first");
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(recorder.count("first"), 2u);
    EXPECT_EQ(recorder.posts()[0].object, sender);
    ASSERT_TRUE(recorder.last("second").has_value());
    EXPECT_NE(recorder.last("second")->value("k"), nullptr);
    EXPECT_FALSE(recorder.last("third").has_value());
    recorder.clear();
    EXPECT_TRUE(recorder.posts().empty());
}

TEST(NotificationCenterDefault, ProcessResetDropsEveryRegistration) {
    auto& center = NotificationCenter::defaultCenter();
    EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
    // The registration holds the address of this local, and it is the reset below that drops it
    // before the function ends.
    int observer = 0;
    center.addObserver(&observer, {}, "X", nullptr, [](const Notification&) {});
    // Only a lower bound, as the default center is shared and may hold other registrations.
    EXPECT_GE(center.observerCount(), 1u);
    plat::testing::resetProcessState();
    // Read through the reference taken before the reset, so the reset empties the center and does
    // not replace it.
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace
