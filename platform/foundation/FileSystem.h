#pragma once
// The file operations the library performs on the app's own files (the Library folder and what it
// copies there). Installed as `Env::fileSystem`; `FileSystem::current()` falls back to the real
// POSIX implementation. Tests install a MemoryFileSystem.
// Paths are absolute UTF-8 strings. Operations report failure by their result; none throws.
// Implementations are safe to call from any thread.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class PLAT_EXPORT FileSystem {
public:
    virtual ~FileSystem() = default;

    // Env::current().fileSystem, else the process-wide PosixFileSystem.
    static FileSystem& current();
    // The same, shared: work that may outlive the installed Env (or run while the process exits)
    // keeps its file system alive with it.
    static std::shared_ptr<FileSystem> currentRef();

    // The app's "Library" folder (created when missing).
    virtual std::string libraryDirectory() = 0;

    virtual bool fileExists(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;

    // Birth time of the file in seconds since 1970; nullopt when the file is missing or the file
    // system records no birth time (callers then treat the file as old).
    virtual std::optional<double> creationDate(const std::string& path) = 0;

    // The whole file; nullopt when it cannot be read.
    virtual std::optional<Bytes> readBytes(const std::string& path) = 0;
    // The whole file as strict UTF-8 text; nullopt on a read failure or ill-formed UTF-8.
    std::optional<std::string> readTextUtf8(const std::string& path);

    // Replaces the file as a whole: a reader sees the old or the new contents, never a mix. A new
    // file gets a new creation date; the parent directory must exist.
    virtual bool writeAtomically(const std::string& path, const Bytes& bytes) = 0;

    // Copies a file; fails when `to` already exists (never replaces it) or `from` is missing.
    virtual bool copyItemNoOverwrite(const std::string& from, const std::string& to) = 0;

    // Marks the file as not to be backed up; fails when the file is missing or the mark cannot be set.
    virtual bool setExcludedFromBackup(const std::string& path, bool excluded) = 0;

    // Creates the directory and its missing parents; true when it exists afterwards.
    virtual bool createDirectories(const std::string& path) = 0;
    // Removes a file (not a directory); true when it is gone afterwards.
    virtual bool removeItem(const std::string& path) = 0;
    // Names (not paths) of the entries of a directory, sorted; empty when unreadable.
    virtual std::vector<std::string> listDirectory(const std::string& path) = 0;
};

}  // namespace plat
