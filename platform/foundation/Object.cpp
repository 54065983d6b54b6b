/*
 * Builds an object's text names from its virtual className(): one with the object's address, one
 * qualified by the module name.
 */
#include "platform/foundation/Object.h"

#include "platform/foundation/ModuleNames.h"

#include <cstdint>
#include <cstdio>

namespace plat {

std::string Object::description() const {
    // Room for "0x", 16 hex digits and the terminating zero.
    char address[2 + 16 + 1];
    std::snprintf(address, sizeof address, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    return "<" + className() + ": " + address + ">";
}

std::string qualifiedName(const Object& object) { return std::string(moduleName()) + "." + object.className(); }

}  // namespace plat
