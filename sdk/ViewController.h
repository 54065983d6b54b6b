#pragma once
// The handle `Vemo::process` takes for the app's screen (vemo/Vemo.h names it without defining it,
// so that a host needs no header of the platform): one of the platform's view controllers, for the
// library's own front ends, tests and tools, which hold one.
//
//   Vemo::process(presenting(app), createPaymentAnswer, onSuccess, onError);
//
// Immutable once made; any thread.

#include <memory>
#include <utility>

#include <vemo/Vemo.h>

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"

namespace vemo {

class ViewController final {
public:
    explicit ViewController(plat::Ref<plat::ui::ViewController> screen) : screen_(std::move(screen)) {}
    const plat::Ref<plat::ui::ViewController>& screen() const { return screen_; }

private:
    const plat::Ref<plat::ui::ViewController> screen_;
};

// The handle for `screen`; null for null (the key window's root view controller).
inline std::shared_ptr<ViewController> presenting(plat::Ref<plat::ui::ViewController> screen) {
    return screen ? std::make_shared<ViewController>(std::move(screen)) : nullptr;
}

}  // namespace vemo
