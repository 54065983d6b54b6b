#include "tests/display/OtherProgramClipboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/display/DisplayTestSupport.h"

// Last: Xlib's macros (None, Status, Bool) clash with the names of the headers above.
#include <gdk/x11/gdkx.h>

extern char** environ;

namespace vemo::test {

namespace {

// The X window owning the clipboard now (0: none), asked over the toolkit's own connection.
unsigned long clipboardOwner() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return 0;
    ::Display* x = gdk_x11_display_get_xdisplay(display);
    return XGetSelectionOwner(x, XInternAtom(x, "CLIPBOARD", False));
}

// How long the program may take to own the clipboard at most.
constexpr double kOwningSeconds = 60;

}  // namespace

OtherProgramClipboard::OtherProgramClipboard(const std::string& text) {
    ownerBefore_ = clipboardOwner();
    int input[2];
    if (pipe(input) != 0) {
        ADD_FAILURE() << "no pipe for xclip: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // In the foreground (-quiet), so the process started is the one that serves the clipboard.
    char program[] = "xclip", selection[] = "-selection", clipboard[] = "clipboard", quiet[] = "-quiet";
    char* argv[] = {program, selection, clipboard, quiet, nullptr};
    const int spawned = posix_spawnp(&pid_, "xclip", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (spawned != 0) {
        pid_ = -1;
        close(input[1]);
        ADD_FAILURE() << "xclip cannot start (tools/bootstrap.sh installs it): " << std::strerror(spawned);
        return;
    }
    const ssize_t written = write(input[1], text.data(), text.size());
    close(input[1]);
    if (written != ssize_t(text.size())) ADD_FAILURE() << "xclip took " << written << " of " << text.size() << " bytes";
}

OtherProgramClipboard::~OtherProgramClipboard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool OtherProgramClipboard::owned() {
    if (pid_ <= 0) return false;
    // A program started on a machine whose every core is busy may take seconds to connect: the wait
    // ends as soon as it owns the clipboard, or once it has ended without owning it.
    int status = 0;
    bool ended = false;
    const bool owns = waitForDisplay(
        [&] {
            const unsigned long owner = clipboardOwner();
            if (owner != 0 && owner != ownerBefore_) return true;
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            return ended;
        },
        kOwningSeconds);
    if (ended) {
        pid_ = -1;
        ADD_FAILURE() << "xclip ended without taking the clipboard (exit status " << status << ")";
        return false;
    }
    if (!owns) ADD_FAILURE() << "xclip never took the clipboard in " << kOwningSeconds << " s";
    return owns;
}

}  // namespace vemo::test
