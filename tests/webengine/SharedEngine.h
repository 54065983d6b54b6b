#pragma once
// The one real web engine of the web-engine test program: started at the first call (starting the
// engine's processes is the slow part) and kept until the program ends. Null when it cannot start
// (no display server), with the engine's message in `failure`. Main thread only.

#include <exception>
#include <memory>
#include <string>

#include "platform/webkit/WebKitEngine.h"

namespace vemo::test {

inline std::shared_ptr<plat::web::WebKitEngineFactory> sharedWebEngine(std::string& failure) {
    static std::shared_ptr<plat::web::WebKitEngineFactory> shared;
    static std::string error;
    if (!shared && error.empty()) {
        try {
            shared = plat::web::WebKitEngineFactory::start();
        } catch (const std::exception& thrown) {
            error = thrown.what();
        }
    }
    failure = error;
    return shared;
}

}  // namespace vemo::test
