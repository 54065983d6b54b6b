#pragma once
// A stand-in for the optional card-recognition framework, for tests and the demo. `install`
// registers the class "VemoCardsRecognizer" on a framework registry; every recognizer the library
// then creates is a FakeCardsRecognizer, kept (weakly) in `created()` so the test can drive it:
//
//     auto fake = plat::FakeCardsRecognizerClass::install(env.frameworks());
//     ... the library creates its recognizer ...
//     auto recognizer = fake->last();
//     std::thread([&] { recognizer->report(result); }).join();   // reports off the main thread
//
// A recognizer records its camera calls in order ("start", "stop") in `calls()` and in the class's
// shared `log()` (with the names of other events the test appends, to check orderings).
// Thread-safety: every member may be called from any thread (state guarded); `report` calls the
// delegate on the calling thread, as the real framework may.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/camera/CardsRecognizer.h"

namespace plat {

class FrameworkRegistry;

class FakeCardsRecognizerClass;

class FakeCardsRecognizer : public camera::CardsRecognizer, public std::enable_shared_from_this<FakeCardsRecognizer> {
public:
    FakeCardsRecognizer(camera::CardsRecognizerSettings settings, std::shared_ptr<FakeCardsRecognizerClass> owner);

    void startCamera() override;
    void stopCamera() override;

    // Hands `result` to the delegate (when it is still alive) on the calling thread; returns
    // whether a delegate received it.
    bool report(const camera::CardsRecognizerResult& result);

    std::vector<std::string> calls() const;
    bool isCameraRunning() const;
    const camera::CardsRecognizerSettings& settings() const { return settings_; }

private:
    camera::CardsRecognizerSettings settings_;
    std::weak_ptr<FakeCardsRecognizerClass> owner_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    bool running_ = false;
};

class FakeCardsRecognizerClass : public std::enable_shared_from_this<FakeCardsRecognizerClass> {
public:
    // Registers the class on `registry` (framework name "FakeCardsRecognizer").
    static std::shared_ptr<FakeCardsRecognizerClass> install(FrameworkRegistry& registry);

    // Recognizers made so far that are still alive, in creation order.
    std::vector<std::shared_ptr<FakeCardsRecognizer>> created() const;
    std::shared_ptr<FakeCardsRecognizer> last() const;
    size_t createdCount() const;

    // Shared ordered log of camera calls and test events.
    void append(std::string event);
    std::vector<std::string> log() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<FakeCardsRecognizer>> created_;
    size_t createdCount_ = 0;
    std::vector<std::string> log_;
};

}  // namespace plat
