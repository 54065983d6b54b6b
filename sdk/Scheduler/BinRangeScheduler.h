#pragma once
// Keeps a copy of the BIN-range file in the app's Library folder ("BINRangeFile.json", excluded
// from backups) and renews it when it is missing or seven whole calendar days old (counted from
// the file's creation date). `checkAndUpdateBinRangeFile` picks the download address for the API
// server name (Domain) on the caller's thread and queues the refresh on a new serial background
// queue, returning at once: the caller never waits for the file system or the network. The queued
// refresh (BinRangeRefresh) owns everything it touches, taken at the call, and its queue; it may
// outlive the caller's environment and still run while the process exits. The refresh downloads
// over HTTPS (status, time-out and TLS checked), keeps the download only when it is a BIN-range
// file ("ranges" an object, "values" an object of strings), writes it atomically, and otherwise
// places the SDK bundle's default copy when there is no copy yet (an existing copy stays). Failures are reported to error tracking (logger "BinRangeScheduler"),
// never thrown, except MOB_011 for an unlisted server name.
// It also tells the detector where the stored and the default copies are.
//
// Thread-safety: every member may be called from any thread. The shared download address is
// guarded; each refresh works with its own copy of the address it was started with. Files go
// through plat::FileSystem; the stored copy is replaced atomically, so a reader sees a whole file.

#include "platform/foundation/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vemo {

struct BinRangeScheduler {
    BinRangeScheduler() = delete;

    static constexpr int kBinRangeFileValidDaysCount = 7;
    static constexpr const char* kBackgroundIdentifier = "com.vemo.download.background";
    static constexpr const char* kDefaultBinRangeFileName = "BINRangeFile";
    static constexpr const char* kDefaultBinRangeFileExtension = "json";
    // Idle and whole-transfer limits of the download, in seconds.
    static constexpr double kDownloadTimeout = 30;
    static constexpr double kDownloadTotalTimeout = 120;
    // The largest download accepted, in bytes (ten times the real file); a longer one is refused
    // as a failed download.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    // Entry point (Vemo::initialize). Throws VemoMobError MOB_011 for an unlisted name, before
    // anything is stored or queued; otherwise stores the address and queues the refresh.
    static void checkAndUpdateBinRangeFile(const std::optional<std::string>& apiServerName);

    // The download address of the last accepted call (the France file before any call).
    static std::string binRangeFileUrl();

    // The refresh itself, as queued (with the current environment): nothing when the copy is fresh; else download, and place the
    // default copy when the download was not stored.
    static void refresh(const std::string& url);

    // True when the stored copy is missing, its creation date unreadable, or it is 7 days old.
    static bool isBinRangeNeedUpdates();
    // Downloads the file at `url` and stores it; true when stored.
    static bool saveBinRangeContentFromServer(const std::string& url);
    // Checks the downloaded bytes and writes them as the stored copy (no copy of its own); true
    // when written. `url` goes into the events.
    static bool createAndSaveBinRangeFile(const plat::Bytes& text, const std::string& url);
    // True for a BIN-range file: strict UTF-8 JSON whose top level is an object holding a
    // "ranges" object and a "values" object of strings. Reports "Cards bin file format is wrong".
    static bool isValidBinRangeJSON(const plat::Bytes& text, const std::string& url);
    // Copies the default copy into place; fails (silently) when a copy exists already.
    static bool saveDefaultBinRangeFile();

    // The Library folder, the stored copy's path, the default copy's path (null when the SDK
    // bundle lacks it), and whether the stored copy exists (logged on every call).
    static std::string getBinRangeStorageFolderUrl();
    static std::string getBinRangeFilePath();
    static std::optional<std::string> getDefaultBinRangeFileURL();
    static bool isBinRangeFileExist();
};

}  // namespace vemo
