#pragma once
// The real file system (POSIX calls).
//   libraryDirectory: Env::current().libraryDir when set, else $XDG_DATA_HOME/<app id>/Library
//                     (XDG_DATA_HOME defaults to ~/.local/share; the app id is the executable's
//                     name unless set with setApplicationId); created on first use.
//   creationDate:     statx STATX_BTIME; absent when the file system does not report it.
//   writeAtomically:  temporary file in the same directory, fsync, rename, fsync of the directory.
//   copyItemNoOverwrite: copies into a temporary file, then link()s it to the target (fails when
//                     the target exists), so a reader never sees a partial copy.
//   setExcludedFromBackup: user extended attribute "user.excluded-from-backup" ("1"), removed when
//                     `excluded` is false; fails when the file is missing or the attribute cannot
//                     be written. On a file system without user attributes it is a no-op that
//                     succeeds (there is no backup marking there to honour).
// Thread-safe: no state besides the application id.

#include "platform/foundation/Export.h"
#include "platform/foundation/FileSystem.h"

#include <mutex>
#include <string>

namespace plat {

class PLAT_EXPORT PosixFileSystem : public FileSystem {
public:
    static PosixFileSystem& shared();

    void setApplicationId(std::string appId);

    std::string libraryDirectory() override;
    bool fileExists(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    std::optional<double> creationDate(const std::string& path) override;
    std::optional<Bytes> readBytes(const std::string& path) override;
    bool writeAtomically(const std::string& path, const Bytes& bytes) override;
    bool copyItemNoOverwrite(const std::string& from, const std::string& to) override;
    bool setExcludedFromBackup(const std::string& path, bool excluded) override;
    bool createDirectories(const std::string& path) override;
    bool removeItem(const std::string& path) override;
    std::vector<std::string> listDirectory(const std::string& path) override;

private:
    std::mutex mutex_;
    std::string appId_;
};

}  // namespace plat
