#pragma once
// The process's exit as the library's own threads see it. A host may return from `main` or call
// `exit` at any moment, also while a worker of the library downloads, reports an error or sends a
// payment; the exit handlers then free what such a worker uses (OpenSSL's own handler frees its
// state, static destructors free the rest). So the library's workers do their work inside a
// `ProcessExit::Work` scope, and the exit handler that `watch()` registers runs first:
//  - it marks the exit as begun: from then on no work is admitted (a refused worker drops what it
//    was to do, without running it and without destroying it: `keep`), and a transfer in progress
//    stops at its next progress check;
//  - it calls the `onExit` callbacks (a reporting client stops taking events, cancels its upload);
//  - it waits for the work already running to end, at most `kExitWaitSeconds`, so that what it
//    still does (a failed download's report) is done while everything it uses is still there.
// `watch()` initialises OpenSSL before it registers the handler: OpenSSL registers its own at its
// first initialisation, and `exit` runs its handlers in the reverse order of their registration,
// so ours runs before OpenSSL's. Every path that starts a library thread calls `watch()` first.
// A worker that the bound leaves running (stuck in a call that has no cancel) is not waited for.
// A library thread does not end once the exit has begun: its end would run the per-thread
// destructors of what it used (OpenSSL frees its per-thread state then) while the exit frees the
// same state on another thread. A library thread is a `LibraryThread`, which ends its function with
// `endThread`: the thread then frees its OpenSSL state itself, or is held until the process ends.
// A function-local static first made after `watch()` is destroyed before the handler runs, while
// workers may still read it: what a worker reads is held by a plat::Permanent (Permanent.h).
// Thread-safety: every call from any thread; the handler runs on the thread that exits.
//
//     plat::ProcessExit::watch();
//     worker = std::thread([] {
//         plat::ProcessExit::Work work;
//         if (!work.admitted()) return;  // the process is exiting
//         ...
//     });

#include <functional>
#include <memory>

namespace plat {

class ProcessExit {
public:
    // The longest the exit handler waits for running work.
    static constexpr double kExitWaitSeconds = 3;

    ProcessExit() = delete;

    // Registers the exit handler (once per process), after OpenSSL's.
    static void watch();
    // Whether the process has begun to exit: no library work may start any more.
    static bool begun();

    // Library work in progress on this thread, from its making to its destruction; the exit
    // handler waits for it. Not admitted once the exit has begun: then the caller must not start.
    class Work {
    public:
        Work();
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        bool admitted() const { return admitted_; }

    private:
        bool admitted_ = false;
    };

    // `stop` runs once when the exit begins, on the exiting thread, before the wait: it asks
    // running work to end (sets cancel flags, wakes waiting workers) and returns at once; it must
    // not call ProcessExit. Returns the id to remove it with (before what it touches goes).
    static int onExit(std::function<void()> stop);
    static void removeOnExit(int id);

    // How far a library thread is, shared by the thread and its owner (LibraryThread): its function
    // runs; it has ended and the thread ends too; or it has ended and the thread is held until the
    // process ends. Read and written only here, under the exit's lock.
    enum class ThreadStage { running, ending, held };
    // The last call of a library thread's function: `ending`, after the thread's OpenSSL state is
    // freed, and returns; or, once the exit has begun, `held` and never returns.
    static void endThread(ThreadStage& stage);
    // Waits until the thread's function has ended (`ending` or `held`), or only reads the stage.
    static ThreadStage awaitEnd(const ThreadStage& stage);
    static ThreadStage stage(const ThreadStage& stage);
    // The threads held until the process ends (for a host's own exit checks).
    static int heldThreads();

    // Keeps `thing` (work that was refused) alive for the rest of the process: destroying it could
    // reach state the exit is freeing.
    static void keep(std::shared_ptr<void> thing);
};

}  // namespace plat
