/*
 * Keeps an ordered list of framework bundles and finds classes by asking them in turn. Bundles
 * come from shared objects loaded out of a directory or from classes registered by hand, and both
 * kinds end up in the same list under one mutex. The process-wide registry fills itself on first
 * use from the plugin directory, whose setting has a mutex of its own, so that setting must be
 * made earlier.
 */
#include "platform/foundation/FrameworkRegistry.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassFactory.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/ModuleNames.h"
#include "platform/foundation/Permanent.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>

namespace plat {

namespace {

std::mutex& directoryMutex() {
    static plat::Permanent<std::mutex> mutex;
    return *mutex;
}
std::string& directorySetting() {
    static plat::Permanent<std::string> directory;
    return *directory;
}

std::string defaultPluginDirectory() {
    Dl_info info{};
    // Looks up the address of this very function to learn which loaded object contains it. A path
    // such as "/opt/x/lib.so" is cut to "/opt/x" before the folder name is added; a path without a
    // slash becomes ".".
    if (::dladdr(reinterpret_cast<void*>(&defaultPluginDirectory), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        auto slash = path.find_last_of('/');
        return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" +
               std::string(frameworksFolderName());
    }
    return std::string(frameworksFolderName());
}

}  // namespace

FrameworkRegistry::FrameworkRegistry() = default;
FrameworkRegistry::~FrameworkRegistry() = default;

FrameworkRegistry& FrameworkRegistry::current() {
    if (auto& installed = Env::current().frameworks) return *installed;
    // Loaded once for the process: shared objects cannot be unloaded safely anyway.
    static plat::Permanent<FrameworkRegistry> real;
    // The static's initialiser runs once, and threads that arrive meanwhile wait for it, so none
    // of them sees a half-loaded registry.
    [[maybe_unused]] static const bool loaded = (real->loadDirectory(pluginDirectory()), true);
    return *real;
}

void FrameworkRegistry::setPluginDirectory(std::string directory) {
    std::lock_guard lock(directoryMutex());
    directorySetting() = std::move(directory);
}

std::string FrameworkRegistry::pluginDirectory() {
    std::lock_guard lock(directoryMutex());
    return directorySetting().empty() ? defaultPluginDirectory() : directorySetting();
}

size_t FrameworkRegistry::loadDirectory(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(directory.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // The size check skips a file named just ".so".
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order, and the order of the list decides which framework wins when
    // several resolve the same class.
    std::sort(names.begin(), names.end());
    size_t loaded = 0;
    for (auto& name : names) {
        std::string path = directory + "/" + name;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        // Locked only after dlopen, which runs the object's own initialisers, so mutex_ is not
        // held during that foreign code.
        std::lock_guard lock(mutex_);
        frameworks_.push_back(Bundle::framework(path, handle));
        ++loaded;
    }
    return loaded;
}

void FrameworkRegistry::registerClass(std::string className, std::any factory, std::string frameworkName) {
    auto classFactory = std::make_shared<ClassFactory>(className, std::move(factory));
    std::lock_guard lock(mutex_);
    for (auto& bundle : frameworks_) {
        // Classes registered under the same name share one bundle. A loaded framework is passed
        // over even if its path equals the name.
        if (!bundle->isLoadedFramework() && bundle->bundlePath() == frameworkName) {
            bundle->addRegisteredClass(std::move(classFactory));
            return;
        }
    }
    auto bundle = Bundle::framework(std::move(frameworkName), nullptr);
    bundle->addRegisteredClass(std::move(classFactory));
    frameworks_.push_back(std::move(bundle));
}

void FrameworkRegistry::clear() {
    std::lock_guard lock(mutex_);
    frameworks_.clear();
}

std::vector<Ref<Bundle>> FrameworkRegistry::frameworks() {
    std::lock_guard lock(mutex_);
    return frameworks_;
}

Ref<ClassFactory> FrameworkRegistry::classNamed(std::string_view className) {
    // Searches a copy of the list, so the lock is not held during the bundles' lookups and a
    // concurrent clear cannot disturb the loop.
    for (auto& bundle : frameworks())
        if (auto factory = bundle->classNamed(className)) return factory;
    return nullptr;
}

}  // namespace plat
