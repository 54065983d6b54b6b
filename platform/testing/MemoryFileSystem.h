#pragma once
// An in-memory file system for tests, with settable creation dates and fault switches.
//   - Files are byte vectors keyed by path; directories are created explicitly (createDirectories,
//     or implicitly by addFile) and a write needs its parent directory, as on disk.
//   - New files get `defaultCreationDate` (settable; absent by default = "no birth time").
//   - Faults: failNextWrite / failNextCopy / failNextRead / failNextAttributeRead (creationDate) /
//     failNextAttributeWrite (setExcludedFromBackup) make the next such call fail and change
//     nothing. tearNextWrite(n) makes the next write keep only its first n bytes yet report
//     success, as a crash after an unsynced write would leave it.
//   - `mirror(dir)` lets reads, existence checks and copies from paths under a real directory (e.g.
//     the SDK bundle) fall through to the disk; writes never touch the disk.
// Thread-safe: every member locks.

#include "platform/foundation/FileSystem.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plat {

class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(std::string libraryDirectory = "/Library");

    // Test set-up and inspection.
    void addFile(const std::string& path, Bytes contents, std::optional<double> created = std::nullopt);
    void addFile(const std::string& path, const std::string& contents, std::optional<double> created = std::nullopt);
    std::optional<Bytes> contents(const std::string& path) const;
    void setCreationDate(const std::string& path, std::optional<double> created);
    void setDefaultCreationDate(std::optional<double> created);
    bool isExcludedFromBackup(const std::string& path) const;
    void mirror(std::string realDirectory);

    void failNextWrite();
    void failNextCopy();
    void failNextRead();
    void failNextAttributeRead();
    void failNextAttributeWrite();
    void tearNextWrite(size_t keepBytes);

    size_t writeCount() const;  // successful (or torn) writes and copies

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
    struct File {
        Bytes bytes;
        std::optional<double> created;
        bool excluded = false;
    };
    bool mirrored(const std::string& path) const;
    bool parentExists(const std::string& path) const;
    void addParents(const std::string& path);

    mutable std::mutex mutex_;
    std::string library_;
    std::map<std::string, File> files_;
    std::set<std::string> directories_;
    std::vector<std::string> mirrors_;
    std::optional<double> defaultCreated_;
    bool failWrite_ = false, failCopy_ = false, failRead_ = false, failAttrRead_ = false, failAttrWrite_ = false;
    std::optional<size_t> tear_;
    size_t writes_ = 0;
};

}  // namespace plat
