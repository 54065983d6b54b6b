/*
 * Keeps files and directories in memory, keyed by normalized path, and can inject one-time
 * failures. Existence checks, reads and listings look in memory first; for paths under a mirrored
 * directory they then go to the real disk, after the lock is released. Writes, copies and removals
 * change memory only. One mutex guards all state, and the private helpers that use members expect
 * the caller to hold it. The fail and tear switches stay armed until an operation of their kind
 * uses them up.
 */
#include "platform/testing/MemoryFileSystem.h"

#include "platform/foundation/PosixFileSystem.h"

namespace plat {

namespace {

// Strips only trailing slashes: "/a/b//" becomes "/a/b" and "/" stays as it is. Inner "//", "."
// and ".." are left alone, so "/a//b" and "/a/b" are different keys.
std::string normalized(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/a/b" gives "/a", and "/a" gives "/". A path without a slash also gives "/", so climbing with
// this function always ends at the root.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

// Reads and disarms a switch in one step; the caller holds the lock, so just one operation sees it
// set.
bool takeFlag(bool& flag) {
    bool was = flag;
    flag = false;
    return was;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem(std::string libraryDirectory) : library_(normalized(std::move(libraryDirectory))) {
    // The root must be known from the start, or parentExists would refuse files directly under it.
    // The library directory is not entered until libraryDirectory() is called.
    directories_.insert("/");
}

// Climbs until it meets a known directory. With "/a" known, "/a/b/c/f" adds "/a/b/c" and "/a/b"
// and stops at "/a". Stopping early relies on the rule that a known directory has all its parents
// known, so code that inserts a directory must add its parents under the same lock.
void MemoryFileSystem::addParents(const std::string& path) {
    for (std::string dir = parentOf(path); directories_.insert(dir).second && dir != "/"; dir = parentOf(dir)) {}
}

bool MemoryFileSystem::parentExists(const std::string& path) const { return directories_.count(parentOf(path)) > 0; }

bool MemoryFileSystem::mirrored(const std::string& path) const {
    // Comparing with the slash included keeps siblings out: the prefix "/res" covers "/res/x" but
    // not "/resources/x".
    for (auto& prefix : mirrors_)
        if (path == prefix || path.compare(0, prefix.size() + 1, prefix + "/") == 0) return true;
    return false;
}

// Sets up a file directly: it creates missing parents, replaces an existing file, ignores the
// failure switches and does not count in writes_.
void MemoryFileSystem::addFile(const std::string& rawPath, Bytes contents, std::optional<double> created) {
    std::string path = normalized(rawPath);
    std::lock_guard lock(mutex_);
    addParents(path);
    files_[path] = File{std::move(contents), created, false};
}

void MemoryFileSystem::addFile(const std::string& path, const std::string& contents, std::optional<double> created) {
    addFile(path, Bytes(contents.begin(), contents.end()), created);
}

std::optional<Bytes> MemoryFileSystem::contents(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(normalized(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.bytes;
}

void MemoryFileSystem::setCreationDate(const std::string& path, std::optional<double> created) {
    std::lock_guard lock(mutex_);
    auto it = files_.find(normalized(path));
    if (it != files_.end()) it->second.created = created;
}

void MemoryFileSystem::setDefaultCreationDate(std::optional<double> created) {
    std::lock_guard lock(mutex_);
    defaultCreated_ = created;
}

bool MemoryFileSystem::isExcludedFromBackup(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(normalized(path));
    return it != files_.end() && it->second.excluded;
}

void MemoryFileSystem::mirror(std::string realDirectory) {
    std::lock_guard lock(mutex_);
    mirrors_.push_back(normalized(std::move(realDirectory)));
}

void MemoryFileSystem::failNextWrite() {
    std::lock_guard lock(mutex_);
    failWrite_ = true;
}
void MemoryFileSystem::failNextCopy() {
    std::lock_guard lock(mutex_);
    failCopy_ = true;
}
void MemoryFileSystem::failNextRead() {
    std::lock_guard lock(mutex_);
    failRead_ = true;
}
void MemoryFileSystem::failNextAttributeRead() {
    std::lock_guard lock(mutex_);
    failAttrRead_ = true;
}
void MemoryFileSystem::failNextAttributeWrite() {
    std::lock_guard lock(mutex_);
    failAttrWrite_ = true;
}
// The torn write still reports success: with keepBytes = 3, a 10-byte write stores 3 bytes and
// returns true. A shorter write is stored whole but uses up the switch as well.
void MemoryFileSystem::tearNextWrite(size_t keepBytes) {
    std::lock_guard lock(mutex_);
    tear_ = keepBytes;
}

size_t MemoryFileSystem::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::string MemoryFileSystem::libraryDirectory() {
    std::lock_guard lock(mutex_);
    directories_.insert(library_);
    addParents(library_);
    return library_;
}

bool MemoryFileSystem::fileExists(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    {
        std::lock_guard lock(mutex_);
        // An entry in memory settles the answer, so the disk is asked only about paths unknown
        // here.
        if (files_.count(path) || directories_.count(path)) return true;
        if (!mirrored(path)) return false;
    }
    return PosixFileSystem::shared().fileExists(path);
}

bool MemoryFileSystem::isDirectory(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    {
        std::lock_guard lock(mutex_);
        if (directories_.count(path)) return true;
        // A file in memory hides a real directory of the same path.
        if (files_.count(path) || !mirrored(path)) return false;
    }
    return PosixFileSystem::shared().isDirectory(path);
}

std::optional<double> MemoryFileSystem::creationDate(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    {
        std::lock_guard lock(mutex_);
        // Checked before the lookup, so the failure is used up even when the path does not exist.
        if (takeFlag(failAttrRead_)) return std::nullopt;
        auto it = files_.find(path);
        // A file in memory without a date returns no value here rather than the date of a real
        // file at that path.
        if (it != files_.end()) return it->second.created;
        if (!mirrored(path)) return std::nullopt;
    }
    return PosixFileSystem::shared().creationDate(path);
}

std::optional<Bytes> MemoryFileSystem::readBytes(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    {
        std::lock_guard lock(mutex_);
        if (takeFlag(failRead_)) return std::nullopt;
        auto it = files_.find(path);
        if (it != files_.end()) return it->second.bytes;
        if (!mirrored(path)) return std::nullopt;
    }
    return PosixFileSystem::shared().readBytes(path);
}

bool MemoryFileSystem::writeAtomically(const std::string& rawPath, const Bytes& bytes) {
    std::string path = normalized(rawPath);
    std::lock_guard lock(mutex_);
    if (takeFlag(failWrite_)) return false;
    // Missing parents are not created, and the parent must be known in memory: a directory that
    // exists only on the mirrored disk does not count. Both refusals come before the tear step, so
    // a refused write leaves tear_ armed.
    if (!parentExists(path) || directories_.count(path)) return false;
    Bytes stored = bytes;
    if (tear_) {
        if (*tear_ < stored.size()) stored.resize(*tear_);
        tear_.reset();
    }
    // Replacing a file makes a new one, with a new creation date, as a rename does on disk.
    files_[path] = File{std::move(stored), defaultCreated_, false};
    ++writes_;
    return true;
}

// Works in two locked steps with the possible disk read between them. The copy gets the default
// creation date and a cleared backup flag, not those of the source, and it counts as a write.
bool MemoryFileSystem::copyItemNoOverwrite(const std::string& rawFrom, const std::string& rawTo) {
    std::string from = normalized(rawFrom), to = normalized(rawTo);
    std::optional<Bytes> source;
    {
        std::lock_guard lock(mutex_);
        if (takeFlag(failCopy_)) return false;
        if (files_.count(to) || directories_.count(to) || !parentExists(to)) return false;
        auto it = files_.find(from);
        if (it != files_.end())
            source = it->second.bytes;
        else if (!mirrored(from))
            return false;
    }
    // Reads the disk directly, so failNextRead does not affect a copy.
    if (!source) source = PosixFileSystem::shared().readBytes(from);
    if (!source) return false;
    std::lock_guard lock(mutex_);
    // The lock was free during the read, so another thread may have created the target since the
    // first check; without this one the copy could overwrite it.
    if (files_.count(to)) return false;
    files_[to] = File{std::move(*source), defaultCreated_, false};
    ++writes_;
    return true;
}

// Works on files in memory only; directories and mirrored files give false.
bool MemoryFileSystem::setExcludedFromBackup(const std::string& rawPath, bool excluded) {
    std::lock_guard lock(mutex_);
    if (takeFlag(failAttrWrite_)) return false;
    auto it = files_.find(normalized(rawPath));
    if (it == files_.end()) return false;
    it->second.excluded = excluded;
    return true;
}

bool MemoryFileSystem::createDirectories(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    if (path.empty() || path.front() != '/') return false;
    std::lock_guard lock(mutex_);
    // Checks the whole chain before inserting anything, so a refusal changes nothing: with a file
    // at "/a/b", creating "/a/b/c" fails and adds no directory.
    for (std::string dir = path; dir != "/"; dir = parentOf(dir))
        if (files_.count(dir)) return false;
    directories_.insert(path);
    addParents(path);
    return true;
}

// A missing path counts as success. If the file hid a real one in a mirrored directory, the real
// one becomes visible again.
bool MemoryFileSystem::removeItem(const std::string& rawPath) {
    std::lock_guard lock(mutex_);
    files_.erase(normalized(rawPath));
    return true;
}

std::vector<std::string> MemoryFileSystem::listDirectory(const std::string& rawPath) {
    std::string path = normalized(rawPath);
    // The root already ends in a slash; adding another would give "//" and match no entry.
    std::string prefix = path == "/" ? "/" : path + "/";
    // A set, because a name may turn up both in memory and on disk; it also makes the result
    // sorted.
    std::set<std::string> names;
    bool fallThrough = false;
    {
        std::lock_guard lock(mutex_);
        auto collect = [&](const std::string& entry) {
            // Accepts direct children only. For "/a", the entry "/a/b" gives "b", while "/a/b/c"
            // is skipped for its further slash and "/a" itself is too short.
            if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
                entry.find('/', prefix.size()) == std::string::npos)
                names.insert(entry.substr(prefix.size()));
        };
        for (auto& [name, file] : files_) collect(name);
        for (auto& dir : directories_) collect(dir);
        fallThrough = mirrored(path);
    }
    if (fallThrough)
        for (auto& name : PosixFileSystem::shared().listDirectory(path)) names.insert(name);
    return {names.begin(), names.end()};
}

}  // namespace plat
