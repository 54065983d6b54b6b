#pragma once
// A program started by a test, its standard output and error collected through one pipe: read
// while it runs, its exit status once it ends. The destructor stops a program still running
// (SIGTERM) and reaps it. One thread.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vemo::test {

class ChildProcess {
public:
    // Starts `arguments[0]` (a path) with the rest as its arguments and this process's environment.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The program's id, or -1 when it could not be started.
    pid_t pid() const { return pid_; }
    // What it printed so far.
    const std::string& output() const { return output_; }
    // Reads what it prints for up to `milliseconds` (returns at its first output).
    void read(int milliseconds);
    // Reads the output until `done` holds or `seconds` pass; returns `done()`.
    bool waitFor(const std::function<bool()>& done, int seconds);
    // Whether the program has ended (reaps it; its status is then `waitForExit`'s at once).
    bool hasEnded();
    // Reads the output until the program ends, for up to `seconds`: its exit status (128 + the
    // signal's number when a signal ended it), or nothing while it still runs.
    std::optional<int> waitForExit(int seconds);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> exitStatus_;
    std::string output_;
};

}  // namespace vemo::test
