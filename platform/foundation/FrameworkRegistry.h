#pragma once
// The optional frameworks a host application ships next to the library, found by class name.
// `Bundle::allFrameworks()` and `Bundle::classNamed()` read the registry in `Env::frameworks`, or,
// when that is empty, the process-wide real one.
//
// Real registry: at first use it loads (dlopen, RTLD_NOW|RTLD_LOCAL) every "*.so" file of its
// plugin directory in name order; a file that fails to load is skipped. A class "Name" resolves in
// a framework when the shared object exports the C symbol "Name_create". The plugin directory is
// the one set with `setPluginDirectory`, else the directory named `frameworksFolderName()`
// (ModuleNames.h) next to the library's own shared object — only directories the installer
// controls, never one derived from input.
// Tests: `registerClass` adds a class (in registration order, after loaded frameworks) without any
// shared object; `clear` forgets everything (loaded objects stay mapped).
// Thread-safety: every member may be called from any thread.

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <any>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Bundle;
class ClassFactory;

class PLAT_EXPORT FrameworkRegistry {
public:
    // An empty registry that loads nothing by itself (what tests install).
    FrameworkRegistry();
    ~FrameworkRegistry();
    FrameworkRegistry(const FrameworkRegistry&) = delete;
    FrameworkRegistry& operator=(const FrameworkRegistry&) = delete;

    // Env::current().frameworks, else the real process-wide registry (loads its plugin directory).
    static FrameworkRegistry& current();

    // Loads every "*.so" of `directory` (name order) as a framework; returns how many loaded.
    size_t loadDirectory(const std::string& directory);

    // Adds a framework bundle named `frameworkName` holding one class (tests).
    void registerClass(std::string className, std::any factory, std::string frameworkName = "Registered");
    void clear();

    // Frameworks in load order.
    std::vector<Ref<Bundle>> frameworks();
    // The first framework that resolves the class decides; null when none does.
    Ref<ClassFactory> classNamed(std::string_view className);

    // Plugin directory of the real registry; set before its first use.
    static void setPluginDirectory(std::string directory);
    static std::string pluginDirectory();

private:
    std::mutex mutex_;
    std::vector<Ref<Bundle>> frameworks_;
};

}  // namespace plat
