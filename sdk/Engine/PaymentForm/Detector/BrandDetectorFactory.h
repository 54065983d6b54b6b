#pragma once
// Hands out the two detectors the payment form uses: a new BIN-range detector (which reads the
// BIN-range file while it is made, so callers keep one per card-number field) or a new test-card
// detector (always of class TestCardsFileBrandDetector). Keeps nothing; any thread.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorProtocol.h"

namespace vemo {

enum class BrandDetectorType { kBinRange, kTestCards };

class BrandDetectorFactory {
public:
    BrandDetectorFactory() = delete;
    static plat::Ref<BrandDetectorProtocol> getDetector(BrandDetectorType type);
};

}  // namespace vemo
