#pragma once
// The toolkit's warnings and criticals (GLib, GObject, GDK, GTK, the web engine's in-process part)
// that are the library's doing: a freed or wrong object handed over, a rule of the toolkit broken.
// The machine's own two (no session bus, no accessibility bus on the virtual display) are not
// counted.
// Read from this process's log (`watch`, then `take`), or from a host's output as its default log
// writer printed it (`libraryLines`). `watch` installs this program's one log writer, which still
// prints every message as GLib's default writer does (and G_DEBUG=fatal-criticals still stops the
// program at a critical, once it is recorded). Any thread may log; `take` from any thread.
//
//     ToolkitLog::watch();          // before gtk_init, once the test starts
//     ...                           // the payment
//     EXPECT_EQ(ToolkitLog::take(), std::vector<std::string>{});

#include <string>
#include <string_view>
#include <vector>

namespace vemo::test {

class ToolkitLog {
public:
    // Records from now on (the writer is installed once per process; later calls only clear).
    static void watch();
    // The messages recorded since `watch` or the last `take`, as "Domain-LEVEL: message"; cleared.
    static std::vector<std::string> take();
    // The lines of `output` (a host's standard output and error) that GLib's default writer printed
    // for a warning or a critical, apart from the machine's own.
    static std::vector<std::string> libraryLines(std::string_view output);
    // Whether `message` (the text GLib was given, without domain, level or time) is the machine's
    // own complaint, when it comes as a warning: no session bus, no accessibility bus. Only those two
    // messages; any other warning, even one that names a bus, counts.
    static bool isMachines(std::string_view message);
};

}  // namespace vemo::test
