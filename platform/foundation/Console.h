#pragma once
// The console: log lines of the library. Lines go to the ConsoleSink of the installed Env
// (`Env::current().console`), or to stdout when the Env has none. Tests capture them either by
// installing a CapturingConsoleSink in their Env or with Console::beginCapture/endCapture.
// Thread-safety: Console::print may be called from any thread; one call writes its whole line in
// one piece (calls never interleave). The sinks below are thread-safe.

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

// Where console text goes (interface installed in plat::Env::console).
class PLAT_EXPORT ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // Writes one piece of text (a whole printed line, terminator included).
    virtual void write(std::string_view text) = 0;
};

// The production sink: the process's standard output, flushed after each write.
class PLAT_EXPORT StdoutConsoleSink : public ConsoleSink {
public:
    void write(std::string_view text) override;
};

// Keeps everything written, for tests.
class PLAT_EXPORT CapturingConsoleSink : public ConsoleSink {
public:
    void write(std::string_view text) override;
    // Everything written so far.
    std::string text() const;
    // Everything written so far; the sink is empty afterwards.
    std::string take();

private:
    mutable std::mutex mutex_;
    std::string text_;
};

class PLAT_EXPORT Console {
public:
    // Writes the items separated by `separator` and followed by `terminator` (Swift's print):
    // print({"a", "b"}) writes "a b\n".
    static void print(std::initializer_list<std::string> items, std::string_view separator = " ",
                      std::string_view terminator = "\n");

    // The Env's sink, or the standard output's: for work that may outlive the installed Env (or
    // run while the process exits), which writes there directly (whole lines, never captured).
    static std::shared_ptr<ConsoleSink> currentSink();

    // Starts capturing: until endCapture, every print goes to a capture buffer instead of the Env's
    // sink or stdout. A second beginCapture restarts with an empty buffer.
    static void beginCapture();
    // Stops capturing and returns what was printed since beginCapture ("" when not capturing).
    static std::string endCapture();
};

}  // namespace plat
