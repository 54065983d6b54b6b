/*
 * Carries out file and directory operations with POSIX and Linux system calls. Both writing paths
 * put the full content into a synced temporary file beside the target, then give it the target's
 * name: by rename when replacing, by link when an existing target must stay, with a direct
 * exclusive write where links are not supported. The library directory is worked out at each call,
 * and the mutex guards only the application id.
 */
#include "platform/foundation/PosixFileSystem.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

constexpr const char* kBackupAttribute = "user.excluded-from-backup";

// Works on the text alone and never returns an empty string: "/a/b" gives "/a", "/a" gives "/" and
// "a" gives ".".
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        // write may accept fewer bytes than asked, so the loop advances by its result; a call
        // interrupted before writing anything is repeated.
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A new name is recorded in the directory, so syncing the file alone does not make a rename or
// link last through a crash. Failures are ignored, since the callers have already put the target
// in place.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new temporary file next to `path`, holding `bytes`, synced; its name, or "" on failure.
std::string writeTemporary(const std::string& path, const Bytes& bytes) {
    // Staying in the target's directory keeps both names on one file system, as rename and link
    // require. mkostemp fills in the X's in place and creates the file with mode 0600, which the
    // target then keeps.
    std::string name = parentOf(path) + "/." + baseName(path) + ".tmp-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "";
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write, and its own
    // error still counts.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return "";
    }
    return name;
}

}  // namespace

PosixFileSystem& PosixFileSystem::shared() {
    static plat::Permanent<PosixFileSystem> instance;
    return *instance;
}

void PosixFileSystem::setApplicationId(std::string appId) {
    std::lock_guard lock(mutex_);
    appId_ = std::move(appId);
}

std::string PosixFileSystem::libraryDirectory() {
    std::string directory = Env::current().libraryDir;
    if (directory.empty()) {
        std::string appId;
        {
            std::lock_guard lock(mutex_);
            appId = appId_;
        }
        if (appId.empty()) {
            char buffer[4096];
            // readlink adds no terminating zero, so the string is built from the returned length.
            ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
            appId = length > 0 ? baseName(std::string(buffer, static_cast<size_t>(length))) : "app";
        }
        const char* xdg = std::getenv("XDG_DATA_HOME");
        std::string base;
        // Only absolute values count. With XDG_DATA_HOME unset, HOME=/home/u and id "demo", the
        // result is /home/u/.local/share/demo/Library.
        if (xdg && xdg[0] == '/')
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
            base = std::string(home) + "/.local/share";
        else
            base = "/tmp";
        directory = base + "/" + appId + "/Library";
    }
    createDirectories(directory);
    return directory;
}

bool PosixFileSystem::fileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<double> PosixFileSystem::creationDate(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0) return std::nullopt;
    // statx can succeed on a file system that keeps no birth time; the mask tells whether the
    // field was filled.
    if (!(info.stx_mask & STATX_BTIME)) return std::nullopt;
    return static_cast<double>(info.stx_btime.tv_sec) + info.stx_btime.tv_nsec / 1e9;
}

std::optional<Bytes> PosixFileSystem::readBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    // The size is only a hint for the allocation. Reading goes on to the end of the file, so one
    // that reports size 0 is still read in full.
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

bool PosixFileSystem::writeAtomically(const std::string& path, const Bytes& bytes) {
    std::string temporary = writeTemporary(path, bytes);
    if (temporary.empty()) return false;
    // rename replaces an existing target in one step, so readers find either the old content or
    // the new, never a part.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(parentOf(path));
    return true;
}

bool PosixFileSystem::copyItemNoOverwrite(const std::string& from, const std::string& to) {
    struct stat info {};
    // lstat also finds a dangling symbolic link, so that name counts as taken. This test only
    // saves work; the link or exclusive open below decides.
    if (::lstat(to.c_str(), &info) == 0) return false;
    auto bytes = readBytes(from);
    if (!bytes) return false;
    std::string temporary = writeTemporary(to, *bytes);
    if (temporary.empty()) return false;
    // link() refuses an existing target, so a file that appeared meanwhile is never replaced.
    bool ok = ::link(temporary.c_str(), to.c_str()) == 0;
    if (!ok && (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP)) {
        // No hard links here: create the target exclusively and fill it.
        int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ok = writeAll(fd, bytes->data(), bytes->size()) && ::fsync(fd) == 0;
            ok = (::close(fd) == 0) && ok;
            // Reached only when the exclusive open created the target here, so what is removed is
            // this call's partial file.
            if (!ok) ::unlink(to.c_str());
        }
    }
    ::unlink(temporary.c_str());
    if (ok) syncDirectory(parentOf(to));
    return ok;
}

bool PosixFileSystem::setExcludedFromBackup(const std::string& path, bool excluded) {
    if (!fileExists(path)) return false;
    int result = excluded ? ::setxattr(path.c_str(), kBackupAttribute, "1", 1, 0)
                          : ::removexattr(path.c_str(), kBackupAttribute);
    if (result == 0) return true;
    // Clearing a mark that is not there counts as success.
    if (!excluded && errno == ENODATA) return true;
    // A file system without user attributes has no backup marking to honour: nothing to record.
    return errno == ENOTSUP || errno == EOPNOTSUPP;
}

bool PosixFileSystem::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 skips a leading slash. For "/a/b" the prefixes are "/a" and,
        // once find returns npos, the whole path.
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        if (prefix.empty()) continue;
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir also reports EEXIST when a plain file holds the name, so the end result is checked.
    return isDirectory(path);
}

// An item already absent counts as removed; unlink refuses directories, so those give false.
bool PosixFileSystem::removeItem(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the result repeatable. A directory that cannot be
    // opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace plat
