/*
 * Turns names into files, localized texts and classes under one directory. File lookups check the
 * name before joining it to the directory and touch the disk each time, while Info.plist and the
 * string tables are read on first use and kept, failures included. One mutex guards those caches
 * and the list of registered classes. Class lookups go either to a loaded shared object or to that
 * list, depending on whether the bundle has a handle.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/ClassFactory.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/FrameworkRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ModuleNames.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/PosixFileSystem.h"
#include "platform/foundation/PropertyList.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace plat {

namespace {

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Purely textual: "/usr/lib/libx.so" gives "/usr/lib", "/x" gives "/", and a bare "x" gives ".".
std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A resource name must stay inside the bundle: no empty name, no "..", no absolute path.
bool isSafeComponent(std::string_view part, bool allowSlash) {
    if (part.empty()) return false;
    if (part.front() == '/' || part.find('\0') != std::string_view::npos) return false;
    if (!allowSlash && part.find('/') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused but "a..b" passes. The bound is <= so that
    // the segment after a trailing slash, which is empty, is still visited before the loop ends.
    while (start <= part.size()) {
        size_t end = part.find('/', start);
        if (end == std::string_view::npos) end = part.size();
        if (part.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string libraryObjectDirectory() {
    Dl_info info{};
    // The function passes its own address, which makes dladdr report the object this code was
    // linked into rather than the executable that loaded it.
    if (::dladdr(reinterpret_cast<void*>(&libraryObjectDirectory), &info) && info.dli_fname)
        return parentDirectory(info.dli_fname);
    return ".";
}

std::string executableDirectory() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string must be built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    return parentDirectory(std::string(buffer, static_cast<size_t>(length)));
}

Once<Ref<Bundle>> sdkBundle([] {
    auto& dir = Env::current().sdkBundleDir;
    return std::make_shared<Bundle>(!dir.empty() ? dir : libraryObjectDirectory() + "/" + std::string(sdkBundleName()));
});

Once<Ref<Bundle>> mainBundle([] {
    auto& dir = Env::current().mainBundleDir;
    return std::make_shared<Bundle>(!dir.empty() ? dir : executableDirectory());
});

}  // namespace

// "." and ".." segments resolved: a library found through a run path such as
// prefix/lib/pkgconfig/../../lib gives the bundle one address, the one a web engine reports back.
Bundle::Bundle(std::string directory) : directory_(std::filesystem::path(directory).lexically_normal().string()) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

Bundle::~Bundle() = default;

Ref<Bundle> Bundle::sdk() { return sdkBundle.get(); }
Ref<Bundle> Bundle::main() { return mainBundle.get(); }

const Dict* Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    if (!infoLoaded_) {
        // Set before the read, so a missing or unreadable file is not tried again. info_ is then
        // never reassigned, which keeps the returned pointer valid after the lock is released, for
        // as long as the bundle lives.
        infoLoaded_ = true;
        info_ = readPlistDictionary(directory_ + "/Info.plist");
    }
    return info_ ? &*info_ : nullptr;
}

std::optional<std::string> Bundle::resourceFile(std::string_view subdirectory, std::string_view name,
                                                std::string_view ext) const {
    if (!subdirectory.empty() && !isSafeComponent(subdirectory, true)) return std::nullopt;
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    std::string file(name);
    if (!ext.empty()) file += "." + std::string(ext);
    // Checked after joining, because the parts can form a bad name together: an empty name with
    // ext ".." loses one dot above and becomes "..". Slashes are allowed, so a name may reach into
    // a sub-directory.
    if (!isSafeComponent(file, true)) return std::nullopt;
    std::string full = directory_;
    if (!subdirectory.empty()) full += "/" + std::string(subdirectory);
    full += "/" + file;
    if (!isRegularFile(full)) return std::nullopt;
    return full;
}

std::optional<std::string> Bundle::path(std::string_view name, std::string_view ext) const {
    return resourceFile("", name, ext);
}

const Bundle::Table* Bundle::table(std::string_view name) const {
    // Called with mutex_ held.
    auto found = tables_.find(name);
    if (found == tables_.end()) {
        std::optional<Table> table;
        if (isSafeComponent(name, false)) {
            auto bytes = PosixFileSystem::shared().readBytes(directory_ + "/Strings/" + std::string(name) + ".json");
            if (bytes) {
                if (auto parsed = parseJson(*bytes); parsed && parsed->asDict()) {
                    table.emplace();
                    for (auto& [key, value] : *parsed->asDict())
                        if (auto s = value.asString()) table->emplace(key, std::move(*s));
                }
            }
        }
        // A refused name, a missing file or bad JSON is stored as nullopt, so later calls skip the
        // disk. Map nodes do not move on insertion, so pointers to tables handed out earlier stay
        // good.
        found = tables_.emplace(std::string(name), std::move(table)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::string Bundle::localizedString(std::string_view key, std::string_view tableName, std::string_view value) const {
    {
        // table() relies on this lock and does not take it itself; std::mutex is not recursive, so
        // locking there too would deadlock.
        std::lock_guard lock(mutex_);
        if (auto* strings = table(tableName.empty() ? "Localizable" : tableName)) {
            auto it = strings->find(key);
            if (it != strings->end()) return it->second;
        }
    }
    return std::string(value.empty() ? key : value);
}

std::vector<Ref<Bundle>> Bundle::allFrameworks() { return FrameworkRegistry::current().frameworks(); }

Ref<Bundle> Bundle::framework(std::string path, void* handle) {
    auto bundle = std::make_shared<Bundle>(std::move(path));
    // Set before the bundle is handed out and not changed afterwards, so classNamed can read it
    // without the lock.
    bundle->handle_ = handle;
    return bundle;
}

void Bundle::addRegisteredClass(Ref<ClassFactory> factory) {
    std::lock_guard lock(mutex_);
    registered_.push_back(std::move(factory));
}

Ref<ClassFactory> Bundle::classNamed(std::string_view className) const {
    if (className.empty()) return nullptr;
    // With a handle, only the shared object is searched and registered classes are not consulted.
    // "Foo" is looked up as the symbol "Foo_create".
    if (handle_) {
        std::string symbolName = std::string(className) + "_create";
        if (void* symbol = ::dlsym(handle_, symbolName.c_str()))
            return std::make_shared<ClassFactory>(std::string(className), std::any(), symbol, directory_);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // In registration order, so the first of two factories with the same name wins.
    for (auto& factory : registered_)
        if (factory->name() == className) return factory;
    return nullptr;
}

}  // namespace plat
