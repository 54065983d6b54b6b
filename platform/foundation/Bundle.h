#pragma once
// Directory-backed resource bundles.
//
// `Bundle::sdk()` is the library's own resource directory: `Env::current().sdkBundleDir` when set,
// else the directory named `sdkBundleName()` (ModuleNames.h) next to the shared object that holds
// this code (found with dladdr). `Bundle::main()` is the host application's resource directory:
// `Env::current().mainBundleDir` when set, else the directory of the running executable. Both are
// made once and then the same object on every call (plat::Once values: the tests forget them with
// `plat::testing::forgetFrozenValues()` so that the next call reads the Env again).
//
// Layout of a bundle directory:
//   Info.plist              optional information dictionary (XML or binary property list)
//   Strings/<table>.json    string tables: one flat JSON object {"key": "text", …}, UTF-8; the
//                           default table is "Localizable". Non-string values are ignored.
//   anything else           resources found by `path`/`resourceFile` (e.g. "3ds.html",
//                           "BINRangeFile.json", "PaymentSdkTheme.plist", "Images/…").
//
// Bundles read the real disk (they are read-only install data), never `Env::fileSystem`.
// Framework bundles (see FrameworkRegistry) are bundles whose classes can be looked up by name.
// Thread-safety: every member may be called from any thread; cached reads are guarded.

#include "platform/foundation/Any.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ClassFactory;
class Url;

class PLAT_EXPORT Bundle : public Object {
public:
    // A bundle over `directory` (need not exist: every lookup then finds nothing).
    explicit Bundle(std::string directory);
    ~Bundle() override;

    std::string className() const override { return "Bundle"; }

    static Ref<Bundle> sdk();
    static Ref<Bundle> main();

    // The bundle's directory (absolute as given), with "." and ".." segments resolved.
    const std::string& bundlePath() const { return directory_; }

    // The parsed Info.plist, read once; null when absent or unreadable.
    const Dict* infoDictionary() const;

    // Path of "<name>.<ext>" at the bundle root when the file exists. `ext` may carry its leading
    // "." or not; an empty `ext` looks for `name` alone.
    std::optional<std::string> path(std::string_view name, std::string_view ext) const;
    // The same under a sub-directory of the bundle ("" = root): for images, colours and layouts.
    std::optional<std::string> resourceFile(std::string_view subdirectory, std::string_view name,
                                            std::string_view ext) const;

    // `file:` URLs of a resource and of the bundle directory itself.
    std::optional<Url> url(std::string_view name, std::string_view ext) const;
    Url bundleUrl() const;

    // The text of `key` in table `table` (Strings/<table>.json), an empty text included. A missing
    // table or a missing key returns `value` when it is not empty, else the key itself. Never fails,
    // never logs. Each table is read once per bundle.
    std::string localizedString(std::string_view key, std::string_view table = "Localizable",
                                std::string_view value = "") const;

    // Optional frameworks in load order (from FrameworkRegistry::current()).
    static std::vector<Ref<Bundle>> allFrameworks();
    // In a framework bundle: the class of that name, or null. Null in a plain directory bundle.
    Ref<ClassFactory> classNamed(std::string_view className) const;

    // A framework bundle over a loaded shared object (`handle` from dlopen; not closed by the bundle),
    // or holding registered classes (`handle` null).
    static Ref<Bundle> framework(std::string path, void* handle);
    void addRegisteredClass(Ref<ClassFactory> factory);
    // True for a framework bundle over a loaded shared object.
    bool isLoadedFramework() const { return handle_ != nullptr; }

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* table(std::string_view name) const;

    std::string directory_;
    mutable std::mutex mutex_;
    mutable bool infoLoaded_ = false;
    mutable std::optional<Dict> info_;
    mutable std::map<std::string, std::optional<Table>, std::less<>> tables_;

    void* handle_ = nullptr;  // framework shared object
    std::vector<Ref<ClassFactory>> registered_;
};

}  // namespace plat
