/*
 * Records camera starts and stops, and hands a test's results to the delegate. The factory that
 * install registers ties each recognizer to the class object by weak pointers in both directions,
 * so neither keeps the other alive: the test must hold what install returns, and the library holds
 * its recognizers. A camera call goes first into the recognizer's own list and then into the
 * shared log, under two mutexes that are not held together.
 */
#include "platform/testing/FakeCardsRecognizer.h"

#include "platform/foundation/FrameworkRegistry.h"

namespace plat {

FakeCardsRecognizer::FakeCardsRecognizer(camera::CardsRecognizerSettings settings,
                                         std::shared_ptr<FakeCardsRecognizerClass> owner)
    : settings_(std::move(settings)), owner_(owner) {}

void FakeCardsRecognizer::startCamera() {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("start");
        running_ = true;
    }
    if (auto owner = owner_.lock()) owner->append("start");
}

void FakeCardsRecognizer::stopCamera() {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("stop");
        running_ = false;
    }
    if (auto owner = owner_.lock()) owner->append("stop");
}

// mutex_ is not held during the callback, so the delegate may call startCamera or stopCamera on
// this recognizer without a deadlock. The local strong pointer keeps the delegate alive until it
// returns.
bool FakeCardsRecognizer::report(const camera::CardsRecognizerResult& result) {
    auto delegate = settings_.delegate.lock();
    if (!delegate) return false;
    delegate->payCardsRecognizer(*this, result);
    return true;
}

std::vector<std::string> FakeCardsRecognizer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakeCardsRecognizer::isCameraRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::shared_ptr<FakeCardsRecognizerClass> FakeCardsRecognizerClass::install(FrameworkRegistry& registry) {
    auto cls = std::make_shared<FakeCardsRecognizerClass>();
    // A strong capture would keep this object alive as long as the factory exists. With the weak
    // one, the factory returns null once the last owner lets go.
    std::weak_ptr<FakeCardsRecognizerClass> weak = cls;
    camera::CardsRecognizerFactory factory =
        [weak](const camera::CardsRecognizerSettings& settings) -> std::shared_ptr<camera::CardsRecognizer> {
        auto owner = weak.lock();
        if (!owner) return nullptr;
        auto recognizer = std::make_shared<FakeCardsRecognizer>(settings, owner);
        std::lock_guard lock(owner->mutex_);
        owner->created_.push_back(recognizer);
        // Counts recognizers that have since died too: after two are made and one is released,
        // createdCount() is 2 while created() holds one.
        ++owner->createdCount_;
        return recognizer;
    };
    registry.registerClass(camera::kCardsRecognizerClassName, factory, "FakeCardsRecognizer");
    return cls;
}

std::vector<std::shared_ptr<FakeCardsRecognizer>> FakeCardsRecognizerClass::created() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<FakeCardsRecognizer>> out;
    for (const auto& weak : created_)
        if (auto r = weak.lock()) out.push_back(r);
    return out;
}

// Gives the newest recognizer still alive, which need not be the newest made; null when none is
// left.
std::shared_ptr<FakeCardsRecognizer> FakeCardsRecognizerClass::last() const {
    auto all = created();
    return all.empty() ? nullptr : all.back();
}

size_t FakeCardsRecognizerClass::createdCount() const {
    std::lock_guard lock(mutex_);
    return createdCount_;
}

void FakeCardsRecognizerClass::append(std::string event) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(event));
}

std::vector<std::string> FakeCardsRecognizerClass::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

}  // namespace plat
