/*
 * Stores the name, factory, entry point and path as given, without checking or calling them.
 */
#include "platform/foundation/ClassFactory.h"

namespace plat {

ClassFactory::ClassFactory(std::string name, std::any factory, void* symbol, std::string frameworkPath)
    : name_(std::move(name)), factory_(std::move(factory)), symbol_(symbol), frameworkPath_(std::move(frameworkPath)) {}

}  // namespace plat
