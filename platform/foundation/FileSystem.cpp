#include "platform/foundation/FileSystem.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/PosixFileSystem.h"

namespace plat {

namespace {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(const Bytes& bytes) {
    size_t i = 0, n = bytes.size();
    while (i < n) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) length = 3, low = 0xA0;
        else if (b == 0xED) length = 3, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) length = 3;
        else if (b == 0xF0) length = 4, low = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else if (b == 0xF4) length = 4, high = 0x8F;
        else return false;
        if (i + length > n) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

}  // namespace

FileSystem& FileSystem::current() {
    if (auto& installed = Env::current().fileSystem) return *installed;
    return PosixFileSystem::shared();
}

std::optional<std::string> FileSystem::readTextUtf8(const std::string& path) {
    auto bytes = readBytes(path);
    if (!bytes || !isWellFormedUtf8(*bytes)) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace plat
