/*
 * Spawns a program with both output streams on one pipe and gathers what it writes into a string.
 * Waiting is polling: short reads alternate with a check of the caller's condition, which also
 * keeps the pipe drained so the program does not block on a full one. The stored exit status
 * doubles as the mark that the process has been reaped.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace vemo::test {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copies made on 1 and
    // 2 below stay open.
    if (arguments.empty() || pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While this end stayed open, the reader would never see end of file.
    close(fds[1]);
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // Once reaped, the id may belong to another process, so it must not be signalled.
    if (pid_ > 0 && !exitStatus_) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

void ChildProcess::read(int milliseconds) {
    pollfd fd{out_, POLLIN, 0};
    if (out_ < 0 || poll(&fd, 1, milliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, size_t(n));
}

bool ChildProcess::waitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) read(20);
    return done();
}

bool ChildProcess::hasEnded() {
    int status = 0;
    if (pid_ > 0 && !exitStatus_ && waitpid(pid_, &status, WNOHANG) == pid_)
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitStatus_.has_value();
}

std::optional<int> ChildProcess::waitForExit(int seconds) {
    if (pid_ <= 0) return std::nullopt;
    waitFor([&] { return hasEnded(); }, seconds);
    // What it printed last may still be in the pipe.
    if (exitStatus_)
        for (size_t before = output_.size() + 1; before != output_.size();) {
            // Starting from size + 1 forces a first pass; the loop ends when a read adds nothing.
            before = output_.size();
            read(0);
        }
    return exitStatus_;
}

}  // namespace vemo::test
