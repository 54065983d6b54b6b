#pragma once
// While one is alive, the toolkit's criticals and warnings are recorded instead of stopping the
// program (as G_DEBUG=fatal-criticals asks): for a call into the toolkit that is known to fail on
// some input by saying a critical, where that failure is a finding to report rather than the end of
// the run (the toolkit's constraint solver, in the check of the display's frames). The levels that
// were always fatal are put back when it goes, so a critical outside the scope stays fatal. Every
// message is still printed as GLib's default writer prints it. Recording needs the process's one
// log writer, installed at the first scope: a program using ToolkitLog cannot use this too.
// Main thread only, one scope at a time (messages from any thread during it are recorded).
//
//     std::optional<ToolkitCriticals> scope(std::in_place);
//     ...                                     // the call into the toolkit
//     const auto said = scope->said();        // "Gtk-CRITICAL: ..." lines; empty: it said nothing
//     scope.reset();                          // criticals fatal again

#include <glib.h>

#include <string>
#include <vector>

namespace vemo::test {

class ToolkitCriticals {
public:
    ToolkitCriticals();
    ~ToolkitCriticals();
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;
    // The criticals and warnings said since the scope began, as "Domain-LEVEL: message".
    std::vector<std::string> said() const;

private:
    GLogLevelFlags fatal_;
};

}  // namespace vemo::test
