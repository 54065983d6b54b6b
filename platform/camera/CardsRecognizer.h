#pragma once
// The optional card-recognition framework, as the library sees it. The framework is not linked: a
// host application that ships it puts a shared object exporting "VemoCardsRecognizer_create"
// (signature `CardsRecognizerCreateFunction`) in the plugin directory, and the library finds it
// through the framework registry (`FrameworkRegistry`, class name `kCardsRecognizerClassName`).
// Tests register a `CardsRecognizerFactory` under that name instead (see FakeCardsRecognizer.h).
//
// Contract of a recognizer:
//  - it is created over a container view and shows nothing until `startCamera`;
//  - `startCamera` opens the scanner over the container; `stopCamera` closes it and leaves the
//    container as it was; both may be called in any order and any number of times;
//  - it reports every recognition attempt to its delegate (held weakly), possibly on a thread of
//    its own, with a `CardsRecognizerResult`; only a result whose `isCompleted` is true is final.
// Thread-safety: `startCamera`/`stopCamera` are called on the main thread; reports may come from
// any thread.

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Color.h"

namespace plat::ui {
class View;
}

namespace plat::camera {

inline constexpr const char* kCardsRecognizerClassName = "VemoCardsRecognizer";

// One recognition attempt; a piece the recognizer could not read is absent.
struct PLAT_EXPORT CardsRecognizerResult {
    bool isCompleted = false;
    std::optional<std::string> recognizedNumber;
    std::optional<std::string> recognizedHolderName;
    std::optional<std::string> recognizedExpireDateMonth;
    std::optional<std::string> recognizedExpireDateYear;
};

class CardsRecognizer;

class PLAT_EXPORT CardsRecognizerDelegate {
public:
    virtual ~CardsRecognizerDelegate() = default;
    virtual void payCardsRecognizer(CardsRecognizer& recognizer, const CardsRecognizerResult& result) = 0;
};

class PLAT_EXPORT CardsRecognizer {
public:
    virtual ~CardsRecognizer() = default;
    virtual void startCamera() = 0;
    virtual void stopCamera() = 0;
};

// What a recognizer is created with.
struct PLAT_EXPORT CardsRecognizerSettings {
    std::weak_ptr<CardsRecognizerDelegate> delegate;
    int resultMode = 0;
    Ref<ui::View> container;
    ui::Color frameColor;
    std::string unavailableOrientationMessage;
    ui::Color backgroundColorForUnavailableMessage;
};

// A registered (test) class: makes a recognizer from the settings; null when it cannot.
using CardsRecognizerFactory = std::function<std::shared_ptr<CardsRecognizer>(const CardsRecognizerSettings&)>;
// The entry point of a shared object: a new recognizer that the caller owns (delete), or null.
using CardsRecognizerCreateFunction = CardsRecognizer* (*)(const CardsRecognizerSettings*);

}  // namespace plat::camera
