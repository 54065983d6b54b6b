#pragma once
// What a screen generator offers its owner: `generate()` builds the screen it stands for and
// returns it, not yet loaded and not yet presented (the caller chooses the presentation style and
// presents it). Adopted by the payment form generators and the selector generator.
// Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"

namespace vemo {

class GeneratorProtocol {
public:
    virtual ~GeneratorProtocol() = default;
    virtual plat::Ref<plat::ui::ViewController> generate() = 0;
};

}  // namespace vemo
