/*
 * Leaves a small text report when a fatal signal ends the process, and reads such a report back
 * later. Installing copies the path and release into fixed global buffers and saves the earlier
 * signal actions; the handler formats the report from those buffers on its own stack, writes it
 * and passes the signal on. Installing and uninstalling share one mutex, which the handler does
 * not take, since locking inside a signal handler could deadlock.
 */
#include "platform/reporting/CrashReportWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace plat {

namespace {

// The order matters to the rollback in install, which walks this list up to the signal that
// failed.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// Prepared at install time so the handler only copies bytes.
char gPath[4096];
char gRelease[256];
// Indexed by signal number, hence the size NSIG.
struct sigaction gPrevious[NSIG];
volatile sig_atomic_t gInstalled = 0;
std::mutex gInstallMutex;

// Stops one byte short of size and cuts longer text silently. No terminator is written; the
// returned count is the length.
size_t appendText(char* buffer, size_t used, size_t size, const char* text) {
    while (*text && used + 1 < size) buffer[used++] = *text++;
    return used;
}

// Digits come out lowest first and are copied in reverse: 120 is collected as 0, 2, 1. The
// do-while makes zero print as "0".
size_t appendNumber(char* buffer, size_t used, size_t size, long long value) {
    char digits[24];
    int count = 0;
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative value from overflowing.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude && count < 23);
    if (negative && used + 1 < size) buffer[used++] = '-';
    while (count > 0 && used + 1 < size) buffer[used++] = digits[--count];
    return used;
}

// Async-signal-safe: open, write, close and clock_gettime only.
void writeReport(int signal) {
    // An empty path means no install has filled the buffers yet.
    if (gPath[0] == '\0') return;
    // Large enough for the longest report: 23 bytes of fixed text, a release of at most 255 and
    // two numbers.
    char buffer[512];
    size_t used = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    used = appendText(buffer, used, sizeof buffer, "signal=");
    used = appendNumber(buffer, used, sizeof buffer, signal);
    used = appendText(buffer, used, sizeof buffer, "\ntime=");
    used = appendNumber(buffer, used, sizeof buffer, static_cast<long long>(now.tv_sec));
    used = appendText(buffer, used, sizeof buffer, "\nrelease=");
    used = appendText(buffer, used, sizeof buffer, gRelease);
    used = appendText(buffer, used, sizeof buffer, "\n");
    int fd = open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t written = 0;
    // write may take fewer bytes than asked for, so the loop resumes after the part already
    // written.
    while (written < used) {
        ssize_t n = write(fd, buffer + written, used - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fd);
}

void onFatalSignal(int signal, siginfo_t*, void*) {
    writeReport(signal);
    // Hand the signal to whoever handled it before (or the default action) and let it run again.
    sigaction(signal, &gPrevious[signal], nullptr);
    // The signal is blocked while its handler runs, so the raised one stays pending and meets the
    // restored action once this function returns.
    raise(signal);
}

}  // namespace

// Both texts are copied with their terminators, so a path may have at most 4095 bytes. A longer
// path is refused, whereas a long release is cut to 255.
std::optional<std::string> CrashReportWriter::install(const std::string& reportPath, const std::string& release) {
    std::lock_guard lock(gInstallMutex);
    if (reportPath.empty() || reportPath.size() >= sizeof gPath) return "crash report path is empty or too long";
    std::string cleanRelease;
    for (char c : release) {
        // A line break would split the release over two lines of the report, and a zero byte would
        // end the copied text early.
        if (c != '\n' && c != '\r' && c != '\0') cleanRelease += c;
    }
    if (cleanRelease.size() >= sizeof gRelease) cleanRelease.resize(sizeof gRelease - 1);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // The earlier actions are saved on the first install alone. Saving them again would record our
    // own handler as the previous one, and passing a signal on would then lead back here.
    if (!gInstalled) {
        // Publish the path before the handler can run.
        std::memcpy(gPath, reportPath.c_str(), reportPath.size() + 1);
        std::memcpy(gRelease, cleanRelease.c_str(), cleanRelease.size() + 1);
        for (int signal : kSignals) {
            if (sigaction(signal, &action, &gPrevious[signal]) != 0) {
                // Kept before the rollback, whose sigaction calls may change errno.
                int failed = errno;
                for (int undo : kSignals) {
                    // Signals from the failed one onwards were not replaced, so there is nothing
                    // to restore for them.
                    if (undo == signal) break;
                    sigaction(undo, &gPrevious[undo], nullptr);
                }
                return std::string("cannot install the crash handler: ") + std::strerror(failed);
            }
        }
        gInstalled = 1;
        return std::nullopt;
    }
    // Already installed: block the signals while the texts change so the handler never sees half a path.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int signal : kSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::memcpy(gPath, reportPath.c_str(), reportPath.size() + 1);
    std::memcpy(gRelease, cleanRelease.c_str(), cleanRelease.size() + 1);
    // Puts back the caller's own mask instead of unblocking, as the caller may have had some of
    // these signals blocked already.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return std::nullopt;
}

// Does nothing when no handler is installed, so a repeated call cannot restore stale actions.
void CrashReportWriter::uninstall() {
    std::lock_guard lock(gInstallMutex);
    if (!gInstalled) return;
    for (int signal : kSignals) sigaction(signal, &gPrevious[signal], nullptr);
    gInstalled = 0;
}

void CrashReportWriter::writeReportForSignal(int signal) { writeReport(signal); }

// Lines without "=" and unknown keys are skipped, but a report without a signal line is rejected;
// time and release may be absent and keep their defaults.
std::optional<CrashReport> CrashReportWriter::read(const std::string& reportPath) {
    std::ifstream file(reportPath);
    if (!file) return std::nullopt;
    CrashReport report;
    bool hasSignal = false;
    std::string line;
    while (std::getline(file, line)) {
        // Splitting at the first "=" keeps a release such as "a=b" whole.
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        try {
            if (key == "signal") {
                report.signal = std::stoi(value);
                hasSignal = true;
            } else if (key == "time") {
                report.time = std::stoll(value);
            } else if (key == "release") {
                report.release = value;
            }
        } catch (const std::exception&) {
            // std::stoi and std::stoll throw on text that is no number or out of range; one such
            // value rejects the whole report.
            return std::nullopt;
        }
    }
    if (!hasSignal) return std::nullopt;
    return report;
}

}  // namespace plat
