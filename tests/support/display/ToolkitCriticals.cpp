#include "tests/support/display/ToolkitCriticals.h"

#include <mutex>
#include <string_view>

namespace vemo::test {

namespace {

std::mutex saidMutex;
bool recording = false;  // guarded by saidMutex
std::vector<std::string> recorded;  // guarded by saidMutex

std::string fieldOf(const GLogField* fields, gsize count, std::string_view key) {
    for (gsize i = 0; i < count; ++i)
        if (key == fields[i].key && fields[i].value)
            return fields[i].length < 0
                       ? std::string(static_cast<const char*>(fields[i].value))
                       : std::string(static_cast<const char*>(fields[i].value), static_cast<size_t>(fields[i].length));
    return {};
}

// Outside a scope every message goes to GLib's default writer unchanged, which stops the program
// at a level that is always fatal.
GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::lock_guard lock(saidMutex);
        if (recording) {
            const std::string domain = fieldOf(fields, count, "GLIB_DOMAIN");
            recorded.push_back((domain.empty() ? "" : domain + "-") +
                               ((level & G_LOG_LEVEL_CRITICAL) ? "CRITICAL: " : "WARNING: ") +
                               fieldOf(fields, count, "MESSAGE"));
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

ToolkitCriticals::ToolkitCriticals() {
    static std::once_flag installed;
    std::call_once(installed, [] { g_log_set_writer_func(write, nullptr, nullptr); });
    {
        std::lock_guard lock(saidMutex);
        recorded.clear();
        recording = true;
    }
    // Only the levels GLib always stops at stay fatal for the scope (the writer marks a message
    // fatal by this mask; g_log's own handlers read it too).
    fatal_ = g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK));
}

ToolkitCriticals::~ToolkitCriticals() {
    g_log_set_always_fatal(fatal_);
    std::lock_guard lock(saidMutex);
    recording = false;
}

std::vector<std::string> ToolkitCriticals::said() const {
    std::lock_guard lock(saidMutex);
    return recorded;
}

}  // namespace vemo::test
