/*
 * Turns the raw machine field of the installed device info into a readable model name, and hands
 * the system name and version on unchanged. modelName() reads the field, its overload reduces the
 * bytes to a string, and modelNameForIdentifier looks that string up in a fixed table. Nothing
 * here fails on an unknown device: an identifier without a row travels on as the model name.
 */
#include "sdk/Client/Core/UIDeviceModelName.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace vemo {

namespace {

// One readable name with the identifiers that share it, such as iPhone10,3 and iPhone10,6 for
// iPhone X. The members are views and own no text, so a row may only be built from text that
// outlives the table.
struct ModelRow {
    std::initializer_list<std::string_view> identifiers;
    std::string_view name;
};

// Rows are tested top to bottom, identifiers left to right; all identifiers are distinct.
const std::initializer_list<ModelRow>& modelTable() {
    // exit-safe: views of literals, trivially destructible.
    static const std::initializer_list<ModelRow> table = {
        {{"iPod5,1"}, "iPod Touch 5"},
        {{"iPod7,1"}, "iPod Touch 6"},
        {{"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4"},
        {{"iPhone4,1"}, "iPhone 4s"},
        {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"},
        {{"iPhone5,3", "iPhone5,4"}, "iPhone 5c"},
        {{"iPhone6,1", "iPhone6,2"}, "iPhone 5s"},
        {{"iPhone7,2"}, "iPhone 6"},
        {{"iPhone7,1"}, "iPhone 6 Plus"},
        {{"iPhone8,1"}, "iPhone 6s"},
        {{"iPhone8,2"}, "iPhone 6s Plus"},
        {{"iPhone8,4"}, "iPhone SE"},
        {{"iPhone9,1", "iPhone9,3"}, "iPhone 7"},
        {{"iPhone9,2", "iPhone9,4"}, "iPhone 7 Plus"},
        {{"iPhone10,1", "iPhone10,4"}, "iPhone 8"},
        {{"iPhone10,2", "iPhone10,5"}, "iPhone 8 Plus"},
        {{"iPhone10,3", "iPhone10,6"}, "iPhone X"},
        {{"iPhone11,2"}, "iPhone XS"},
        {{"iPhone11,4", "iPhone11,6"}, "iPhone XS Max"},
        {{"iPhone11,8"}, "iPhone XR"},
        {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2"},
        {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3"},
        {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4"},
        {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"},
        {{"iPad5,3", "iPad5,4"}, "iPad Air 2"},
        {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini"},
        {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2"},
        {{"iPad4,7", "iPad4,8", "iPad4,9"}, "iPad Mini 3"},
        {{"iPad5,1", "iPad5,2"}, "iPad Mini 4"},
        {{"iPad6,3", "iPad6,4", "iPad6,7", "iPad6,8"}, "iPad Pro"},
        {{"i386", "x86_64"}, "Simulator"},
    };
    return table;
}

}  // namespace

// Compares whole strings, case included, so a prefix or a differently cased identifier does not
// match: "iPad4,4" finds the iPad Mini 2 row, while "iPad4" finds none and is returned as given.
std::string UIDevice::modelNameForIdentifier(const std::string& identifier) {
    for (const auto& row : modelTable()) {
        for (const auto& candidate : row.identifiers) {
            if (candidate == identifier) return std::string(row.name);
        }
    }
    return identifier;
}

std::string UIDevice::modelName(const plat::DeviceInfo::Machine& machine) {
    // Bytes of 0x80 and above are kept as they are; machine identifiers are plain ASCII.
    std::string identifier;
    // The field has a fixed size and is padded, so the zeros must be dropped before the lookup, or
    // no row would compare equal. A field holding "x86_64" and then zeros becomes a string of six
    // characters.
    for (char byte : machine) {
        if (byte != 0) identifier.push_back(byte);
    }
    return modelNameForIdentifier(identifier);
}

std::string UIDevice::modelName() { return modelName(plat::deviceInfo().unameMachine()); }

std::string UIDevice::systemName() { return plat::deviceInfo().systemName(); }

std::string UIDevice::systemVersion() { return plat::deviceInfo().systemVersion(); }

}  // namespace vemo
