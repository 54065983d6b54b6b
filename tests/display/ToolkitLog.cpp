/*
 * Keeps a mutex-guarded list of the process's warnings, criticals and errors, filled by a GLib log
 * writer that then passes every message on to the default writer. Watching installs that writer
 * and empties the list; taking hands the list over and leaves it empty. Text printed by another
 * process is instead split into lines and matched by pattern, with the same prefix test leaving
 * out the machine's own warnings.
 */
#include "tests/display/ToolkitLog.h"

#include <glib.h>

#include <mutex>
#include <regex>
#include <utility>

namespace vemo::test {

namespace {

std::mutex recordedMutex;
std::vector<std::string> recorded;  // guarded by recordedMutex

// A negative length marks a NUL-terminated value. The view points into GLib's field, so it must be
// copied to outlast the writer call.
std::string_view field(const GLogField* fields, gsize count, std::string_view key) {
    for (gsize i = 0; i < count; ++i)
        if (key == fields[i].key && fields[i].value)
            return fields[i].length < 0 ? std::string_view(static_cast<const char*>(fields[i].value))
                                        : std::string_view(static_cast<const char*>(fields[i].value),
                                                           static_cast<size_t>(fields[i].length));
    return {};
}

GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        const std::string_view message = field(fields, count, "MESSAGE");
        if (!((level & G_LOG_LEVEL_WARNING) && ToolkitLog::isMachines(message))) {
            const std::string_view domain = field(fields, count, "GLIB_DOMAIN");
            std::string line = domain.empty() ? std::string() : std::string(domain) + "-";
            line += (level & G_LOG_LEVEL_WARNING) ? "WARNING: " : "CRITICAL: ";
            line += message;
            // Released at the end of this block, so the default writer runs without the lock.
            std::lock_guard lock(recordedMutex);
            recorded.push_back(std::move(line));
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void ToolkitLog::watch() {
    static std::once_flag installed;
    // GLib accepts a writer only once per process, hence the once flag.
    std::call_once(installed, [] { g_log_set_writer_func(write, nullptr, nullptr); });
    take();
}

std::vector<std::string> ToolkitLog::take() {
    std::lock_guard lock(recordedMutex);
    return std::exchange(recorded, {});
}

std::vector<std::string> ToolkitLog::libraryLines(std::string_view output) {
    // "(process:42): Gtk-CRITICAL **: 12:00:00.000: ..." or, with no domain, "** (process:42):
    // WARNING **: ...": the message follows the time.
    static const std::regex printed(R"((^|[ -])(CRITICAL|WARNING|ERROR) \*\*: ([0-9:.]+: )?(.*))");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::string line(output.substr(start, end - start));
        std::smatch parts;
        // In "Gtk-WARNING **: 12:00:00.004: Unable to acquire session bus: x", group 2 is WARNING
        // and group 4 starts at "Unable", so the line is skipped.
        if (std::regex_search(line, parts, printed) && !(parts[2] == "WARNING" && isMachines(parts[4].str())))
            lines.push_back(line);
        // Without a final newline, end is the output's size and this ends the loop.
        start = end + 1;
    }
    return lines;
}

bool ToolkitLog::isMachines(std::string_view message) {
    // GTK finding no session bus (it tries to start one with dbus-launch, which the machine lacks),
    // and the accessibility bridge finding no accessibility bus: these two messages alone.
    for (const std::string_view machines : {"Unable to acquire session bus: ", "Can't connect to a11y bus: "})
        if (message.substr(0, machines.size()) == machines) return true;
    return false;
}

}  // namespace vemo::test
