#pragma once
// Reads an X selection (PRIMARY, what a middle click pastes; CLIPBOARD, what Ctrl+V pastes) as
// another program on the display does: over a connection of its own, asking the selection's owner
// to convert it to UTF-8 text, while the main loop runs (the owner may be this process's window).
// Main thread only.

#include <optional>
#include <string>

namespace vemo::test {

// The selection's text; nothing when no program owns it or its owner offers no text. A failure is
// reported when the owner does not answer within the wait.
std::optional<std::string> readSelectionAsAnotherProgram(const char* selection);

}  // namespace vemo::test
