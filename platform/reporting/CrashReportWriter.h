#pragma once
// Writes a minimal crash report (signal, time, release) when the process dies of a fatal signal
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP). The handler is async-signal-safe: the file
// path and the release text are prepared at install time, the handler only calls open, write,
// close, clock_gettime and sigaction, then restores the previous handler and re-raises the signal.
// Report format (text, one "key=value" per line): "signal=11", "time=1767225600", "release=1.0.0".
// One handler for the process: a second install replaces the report path and release.
// Thread-safety: install/uninstall from any thread (serialised); the handler runs on the crashing thread.

#include <optional>
#include <string>

#include "platform/foundation/Export.h"

namespace plat {

struct PLAT_EXPORT CrashReport {
    int signal = 0;
    long long time = 0;  // seconds since the epoch
    std::string release;
};

class PLAT_EXPORT CrashReportWriter {
public:
    // Installs the handler writing to `reportPath`; nullopt on success, otherwise the reason.
    static std::optional<std::string> install(const std::string& reportPath, const std::string& release);
    // Restores the handlers that were there before `install`.
    static void uninstall();
    // Writes the report for `signal` now, the way the handler does (for tests).
    static void writeReportForSignal(int signal);

    // Reads a report file; nullopt when missing or not a report.
    static std::optional<CrashReport> read(const std::string& reportPath);
};

}  // namespace plat
