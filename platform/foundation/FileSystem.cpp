/*
 * Chooses between the file system of the current Env and the process-wide POSIX one, and builds
 * strict text reading on top of whichever implementation's readBytes it is called on.
 */
#include "platform/foundation/FileSystem.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/PosixFileSystem.h"
#include "platform/foundation/Utf.h"

namespace plat {

FileSystem& FileSystem::current() {
    if (auto& installed = Env::current().fileSystem) return *installed;
    return PosixFileSystem::shared();
}

std::shared_ptr<FileSystem> FileSystem::currentRef() {
    if (auto installed = Env::current().fileSystem) return installed;
    // The process-wide instance is never destroyed: a reference that owns nothing.
    return std::shared_ptr<FileSystem>(std::shared_ptr<FileSystem>(), &PosixFileSystem::shared());
}

std::optional<std::string> FileSystem::readTextUtf8(const std::string& path) {
    auto bytes = readBytes(path);
    // The whole content is checked before any of it is returned, so no partial text comes back.
    if (!bytes || !isValidUtf8(*bytes)) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace plat
