#pragma once
// A web engine that cannot start, for the tests of what a payment's 3-D Secure page does then: it
// throws `reason` for every page it is asked for, or, with an empty reason, makes none. Counts the
// pages asked for. Main thread only, as every engine.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/web/WebEngine.h"

namespace vemo::test {

class EngineThatCannotStart final : public plat::web::WebEngineFactory {
public:
    explicit EngineThatCannotStart(std::string reason) : reason_(std::move(reason)) {}
    std::unique_ptr<plat::web::WebEngine> makeEngine(plat::web::WebView&,
                                                     const plat::Ref<plat::web::UserContentController>&) override {
        ++made;
        if (!reason_.empty()) throw std::runtime_error(reason_);
        return nullptr;
    }
    int made = 0;

private:
    const std::string reason_;
};

}  // namespace vemo::test
