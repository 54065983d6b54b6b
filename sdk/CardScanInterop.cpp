/*
 * Finds the recognizer class by name at run time and puts a bridge object between it and the
 * delegate. Scan calls go out through the bridge to the recognizer, and a completed result comes
 * back in through payCardsRecognizer, which passes it to handOver. A null recognizer turns the
 * scan calls into no-ops.
 */
#include "sdk/CardScanInterop.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassFactory.h"
#include "platform/foundation/FrameworkRegistry.h"

namespace vemo {

namespace {

std::shared_ptr<plat::camera::CardsRecognizer> createRecognizer(const plat::camera::CardsRecognizerSettings& settings) {
    auto cls = plat::FrameworkRegistry::current().classNamed(plat::camera::kCardsRecognizerClassName);
    if (!cls) return nullptr;
    // A registered factory takes precedence over the symbol: if it is present but empty, the
    // result is null and the symbol is not tried.
    if (const auto* factory = cls->factoryAs<plat::camera::CardsRecognizerFactory>()) {
        return *factory ? (*factory)(settings) : nullptr;
    }
    if (cls->symbol()) {
        // The symbol must be a function of exactly this signature, since the cast carries no type
        // information.
        auto create = reinterpret_cast<plat::camera::CardsRecognizerCreateFunction>(cls->symbol());
        return std::shared_ptr<plat::camera::CardsRecognizer>(create(&settings));
    }
    return nullptr;
}

}  // namespace

plat::Ref<CardScanInterop> CardScanInterop::make() { return std::make_shared<CardScanInterop>(); }

plat::Ref<CardScanInterop> CardScanInterop::make(plat::Ref<plat::ui::View> container, plat::ui::Color frameColor,
                                                 std::string unavailableOrientationMsg,
                                                 plat::ui::Color bgColorForUnavailableMsg,
                                                 plat::Weak<CardScanInteropDelegate> delegate) {
    auto bridge = std::make_shared<CardScanInterop>();
    bridge->delegate = std::move(delegate);
    plat::camera::CardsRecognizerSettings settings;
    // Weak because the bridge owns the recognizer; a strong reference back would form a cycle that
    // keeps both alive.
    settings.delegate = std::weak_ptr<plat::camera::CardsRecognizerDelegate>(bridge);
    settings.resultMode = 0;
    settings.container = std::move(container);
    settings.frameColor = frameColor;
    settings.unavailableOrientationMessage = std::move(unavailableOrientationMsg);
    settings.backgroundColorForUnavailableMessage = bgColorForUnavailableMsg;
    bridge->recognizer = createRecognizer(settings);
    return bridge;
}

bool CardScanInterop::isRecognizerAvailable() {
    // Asks the framework bundles, not the registry createRecognizer uses, and creates nothing.
    for (const auto& framework : plat::Bundle::allFrameworks())
        if (framework && framework->classNamed(plat::camera::kCardsRecognizerClassName)) return true;
    return false;
}

void CardScanInterop::startScan() {
    if (recognizer) recognizer->startCamera();
}

void CardScanInterop::stopScan() {
    if (recognizer) recognizer->stopCamera();
}

void CardScanInterop::payCardsRecognizer(plat::camera::CardsRecognizer&,
                                         const plat::camera::CardsRecognizerResult& result) {
    if (!result.isCompleted) return;
    // Converted before any thread hop, because the queued block could outlive the result
    // reference.
    auto data = ScanData::from(result);
    // On the main thread the delegate runs before this call returns, so stopCamera is then called
    // from inside the recognizer's own report.
    if (plat::MainQueue::isMainThread()) {
        handOver(data);
        return;
    }
    plat::Weak<plat::Object> weakSelf = weak_from_this();
    plat::MainQueue::async([weakSelf, data] {
        if (auto self = std::static_pointer_cast<CardScanInterop>(weakSelf.lock())) self->handOver(data);
    });
}

void CardScanInterop::handOver(const plat::Ref<ScanData>& data) {
    stopScan();
    if (auto receiver = delegate.lock()) receiver->didRecognize(data);
}

}  // namespace vemo
