#pragma once
// The display's clipboard (CLIPBOARD, what Ctrl+V pastes) owned by another program holding a text,
// as after a person copied it in another application: `xclip` started on the test's display, which
// answers the toolkit's asynchronous read of the clipboard over its own connection, so a paste's
// text arrives in a later turn of the loop, on its own. The program ends with the object (or when
// another program takes the clipboard). Main thread only.

#include <sys/types.h>

#include <string>

namespace vemo::test {

class OtherProgramClipboard {
public:
    // Starts the program with `text`; a failure is added when it cannot start.
    explicit OtherProgramClipboard(const std::string& text);
    ~OtherProgramClipboard();
    OtherProgramClipboard(const OtherProgramClipboard&) = delete;
    OtherProgramClipboard& operator=(const OtherProgramClipboard&) = delete;

    // Waits (GLib's loop running, nothing forced) until the program owns the clipboard; false, and a
    // failure, when it never does.
    bool owned();

private:
    pid_t pid_ = -1;
    unsigned long ownerBefore_ = 0;  // the clipboard's owner (an X window) before the program started
};

}  // namespace vemo::test
