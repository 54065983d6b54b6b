#pragma once
// Test support: forgets a nib registration, so that a test's own builder under a library name does
// not outlive the test (the library registers its builders again when a nib is next loaded).
// Main thread only.

#include <string>

#include "platform/ui/Nib.h"

namespace plat::ui {

class NibRegistryTestAccess {
public:
    NibRegistryTestAccess() = delete;

    static void unregister(const std::string& name) { NibRegistry::unregister(name); }
};

}  // namespace plat::ui
