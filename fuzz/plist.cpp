// Property-list reader on arbitrary bytes (XML or binary): never crashes or leaks.
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto dict = plat::readPlistDictionary(plat::Bytes(data, data + size));
    if (dict) (void)plat::Any(*dict).description();
    return 0;
}
