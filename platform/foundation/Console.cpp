/*
 * Builds each printed line in full, then picks one destination for it under a single process-wide
 * mutex: the open capture buffer, else the console sink of the current Env, else standard output.
 * Starting and ending a capture take the same mutex, so a line falls wholly inside or wholly
 * outside a capture.
 */
#include "platform/foundation/Console.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

namespace plat {

namespace {
struct ConsoleState {
    std::mutex mutex;  // one line at a time, whatever the sink
    std::optional<std::string> capture;  // set between beginCapture and endCapture
};
ConsoleState& state() {
    static plat::Permanent<ConsoleState> s;
    return *s;
}
const std::shared_ptr<ConsoleSink>& standardOutput() {
    static const plat::Permanent<std::shared_ptr<ConsoleSink>> sink(std::make_shared<StdoutConsoleSink>());
    return *sink;
}
}  // namespace

void StdoutConsoleSink::write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void CapturingConsoleSink::write(std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.append(text);
}

std::string CapturingConsoleSink::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

std::string CapturingConsoleSink::take() {
    std::lock_guard lock(mutex_);
    // Copying and emptying happen under one lock, so text written by another thread is neither
    // lost nor returned twice.
    return std::exchange(text_, {});
}

void Console::print(std::initializer_list<std::string> items, std::string_view separator, std::string_view terminator) {
    std::string line;
    bool first = true;
    for (const auto& item : items) {
        // The flag, not an empty line, decides: {"", "b"} still gives " b".
        if (!first) line.append(separator);
        line.append(item);
        first = false;
    }
    line.append(terminator);

    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capture) {
        s.capture->append(line);
        return;
    }
    if (const auto& sink = Env::current().console) {
        // The mutex is still held here, so a sink must not call Console::print itself; it would
        // block on its own thread.
        sink->write(line);
        return;
    }
    standardOutput()->write(line);
}

std::shared_ptr<ConsoleSink> Console::currentSink() {
    if (auto installed = Env::current().console) return installed;
    return standardOutput();
}

void Console::beginCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capture.emplace();
}

std::string Console::endCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string captured = s.capture.value_or(std::string());
    s.capture.reset();
    return captured;
}

}  // namespace plat
