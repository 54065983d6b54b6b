#pragma once
// A class found by name in an optional framework: what the library needs to create an instance of
// a class it does not link against (the card recognizer). It carries the class name and how to
// create one: for a framework loaded from a shared object, the address of its C entry point
// "<ClassName>_create" (`symbol()`); for a class registered by a test, whatever factory the test
// stored (`factoryAs<F>()`, usually a std::function). The code that instantiates the class (e.g.
// the card-recognizer bridge) knows the entry point's signature; this registry does not.
// Immutable after construction; safe to share between threads.

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <any>
#include <string>

namespace plat {

class PLAT_EXPORT ClassFactory : public Object {
public:
    ClassFactory(std::string name, std::any factory, void* symbol = nullptr, std::string frameworkPath = {});

    std::string className() const override { return "ClassFactory"; }

    const std::string& name() const { return name_; }
    // The entry point "<name>_create" of a loaded shared object; null for registered classes.
    void* symbol() const { return symbol_; }
    // The shared object the class came from ("" for registered classes).
    const std::string& frameworkPath() const { return frameworkPath_; }
    // The factory a test registered, when it has type F.
    template <class F> const F* factoryAs() const { return std::any_cast<F>(&factory_); }

private:
    std::string name_;
    std::any factory_;
    void* symbol_;
    std::string frameworkPath_;
};

}  // namespace plat
