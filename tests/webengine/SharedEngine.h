#pragma once
// The one real web engine of the web-engine test program: started at the first call (starting the
// engine's processes is the slow part) and kept until the program ends. Null when it cannot start
// (no display server), with the engine's message in `failure`. And a view's answer to a script,
// the main loop run until it comes. Main thread only.

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/web/WebView.h"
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

// `view`'s answer to `script` as text, waited for up to `seconds` of real time; none when it
// answered no text or not in time.
inline std::optional<std::string> scriptAnswer(plat::web::WebView& view, const std::string& script,
                                               double seconds = 20) {
    std::optional<std::string> answer;
    bool answered = false;
    view.evaluateJavaScript(script, [&](std::optional<plat::Any> result, auto) {
        if (result && result->asString()) answer = *result->asString();
        answered = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        plat::MainLoop::schedule(plat::now() + 0.05, [] { plat::MainLoop::stop(); });
        plat::MainLoop::run();
    }
    return answered ? answer : std::nullopt;
}

}  // namespace vemo::test
