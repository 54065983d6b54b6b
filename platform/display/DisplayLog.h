#pragma once
// The display's own log (internal to platform/display): a fault the display finds in what it shows
// (a layout whose solution breaks what it was asked to keep) is said through GLib's log, in the
// domain kDisplayLogDomain, as a critical: printed on standard error as the toolkit's own are and,
// like them, the end of a program run with G_DEBUG=fatal-criticals (every display test), so the
// test that shows such a layout fails naming it. Any thread.

#include <string>

namespace plat::display {

constexpr const char* kDisplayLogDomain = "VemoDisplay";

// Says `message` as a critical of the display's domain.
void logCritical(const std::string& message);

}  // namespace plat::display
