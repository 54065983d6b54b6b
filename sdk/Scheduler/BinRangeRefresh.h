#pragma once
// One refresh of the stored BIN-range file, as BinRangeScheduler describes it, holding everything
// it touches: the file system, the transport, the clock and calendar, the paths of the stored and
// of the default copy, and the reporting, all taken when the refresh is made. Once made it reads
// neither the installed environment nor the library's statics that tests reset or exit destroys,
// so a queued refresh may outlive the environment it was made in (a test's) and may still run
// while the process exits.
// Thread-safety: make it on any thread; a made refresh does not change and may run on any thread.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Calendar.h"
#include "sdk/Util/ReportingSnapshot.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace plat {
class Clock;
class FileSystem;
class HttpTransport;
}  // namespace plat

namespace vemo {

class BinRangeRefresh {
public:
    // The refresh of the installed environment and the library's current state.
    static BinRangeRefresh take();

    // Nothing when the copy is fresh; else download from `url`, and place the default copy when
    // the download was not stored.
    void run(const std::string& url) const;

    // True when the stored copy is missing, its creation date unreadable, or it is 7 days old.
    bool needsUpdate() const;
    // Whether the stored copy exists (logged on every call).
    bool fileExists() const;
    // Downloads the file at `url` and stores it; true when stored.
    bool download(const std::string& url) const;
    // Checks the bytes and writes them as the stored copy; true when written.
    bool store(const plat::Bytes& text, const std::string& url) const;
    // True for a BIN-range file; reports "Cards bin file format is wrong" otherwise.
    bool isValidFile(const plat::Bytes& text, const std::string& url) const;
    // Copies the default copy into place; fails (silently) when a copy exists already.
    bool placeDefaultCopy() const;

private:
    explicit BinRangeRefresh(plat::Calendar calendar) : calendar_(std::move(calendar)) {}
    void excludeFromBackup() const;
    void report(const std::string& message, const std::string& url, ErrorTracker::Extras more = {}) const;

    plat::Calendar calendar_;
    std::shared_ptr<plat::FileSystem> fileSystem_;
    std::shared_ptr<plat::HttpTransport> transport_;
    std::shared_ptr<plat::Clock> clock_;
    std::string filePath_;
    std::optional<std::string> defaultFilePath_;
    ReportingSnapshot reporting_;
};

}  // namespace vemo
