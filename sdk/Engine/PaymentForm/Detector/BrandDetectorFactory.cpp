/*
 * Turns a detector type into a newly constructed detector, returned behind the shared protocol.
 */
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorFactory.h"

#include "sdk/Engine/PaymentForm/Detector/BinRangeFileBrandDetector.h"
#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"

namespace vemo {

plat::Ref<BrandDetectorProtocol> BrandDetectorFactory::getDetector(BrandDetectorType type) {
    switch (type) {
    case BrandDetectorType::kTestCards: return std::make_shared<TestCardsFileBrandDetector>();
    // Falls through to the default, so a value outside the enumerators also yields a BIN-range
    // detector.
    case BrandDetectorType::kBinRange:
    default: return std::make_shared<BinRangeFileBrandDetector>();
    }
}

}  // namespace vemo
