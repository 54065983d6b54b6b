#pragma once
// A throw-away bundle directory for core tests: an Info.plist written from the given entries (or
// none), optional extra files, removed again when the object goes. `install()` points the SDK
// bundle (or the app's main bundle) of the installed Env at it and forgets every frozen static, so
// the next configuration, text or version read sees this bundle.

#include "platform/foundation/Env.h"
#include "platform/testing/ProcessState.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vemo::test {

using InfoValue = std::variant<std::string, bool, std::int64_t>;
using InfoEntries = std::vector<std::pair<std::string, InfoValue>>;

inline std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

inline std::string plistXml(const InfoEntries& entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        xml += "\t<key>" + xmlEscape(key) + "</key>\n";
        if (auto* text = std::get_if<std::string>(&value)) xml += "\t<string>" + xmlEscape(*text) + "</string>\n";
        if (auto* flag = std::get_if<bool>(&value)) xml += *flag ? "\t<true/>\n" : "\t<false/>\n";
        if (auto* number = std::get_if<std::int64_t>(&value))
            xml += "\t<integer>" + std::to_string(*number) + "</integer>\n";
    }
    xml += "</dict>\n</plist>\n";
    return xml;
}

class TempBundle {
public:
    explicit TempBundle(const std::optional<InfoEntries>& info = std::nullopt) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vemo-core-bundle-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        if (info) write("Info.plist", plistXml(*info));
    }
    ~TempBundle() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempBundle(const TempBundle&) = delete;
    TempBundle& operator=(const TempBundle&) = delete;

    const std::string& path() const { return dir_; }

    void write(const std::string& relativePath, const std::string& content) const {
        const std::filesystem::path file = std::filesystem::path(dir_) / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Makes this the SDK bundle of the installed Env.
    void install() const {
        plat::Env::current().sdkBundleDir = dir_;
        plat::testing::forgetFrozenValues();
    }
    // Makes this the app's main bundle of the installed Env.
    void installAsMain() const {
        plat::Env::current().mainBundleDir = dir_;
        plat::testing::forgetFrozenValues();
    }

private:
    std::string dir_;
};

}  // namespace vemo::test
