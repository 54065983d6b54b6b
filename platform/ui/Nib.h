#pragma once
// Nibs without files: a nib is a builder function registered under the nib's name
// (NibRegistry). Instantiating one runs the builder, which creates the views, sets their frames
// and wires them to the owner typed (NibBinding.h: the owner's outlet members assigned, controls
// bound to its member functions); the loader then calls `awakeFromNib()` on every view the builder
// created (not on the owner). It returns the top-level objects, first one first; the caller keeps
// them.
// A missing nib returns nothing and records an error (a packaging fault). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Control.h"

namespace plat {
class Bundle;
}

namespace plat::ui {

class PLAT_EXPORT NibContext {
public:
    NibContext(Object* owner, Ref<Bundle> bundle);
    // The owner passed to instantiate (may be null).
    Object* owner() const { return owner_; }
    // The bundle the nib was looked up in (may be null when none was given).
    Bundle* bundle() const { return bundle_.get(); }

private:
    Object* owner_;
    Ref<Bundle> bundle_;
};

using NibBuilder = std::function<std::vector<Ref<Object>>(NibContext&)>;

class PLAT_EXPORT Nib : public Object {
public:
    std::string className() const override { return "Nib"; }
    // The registered nib of that name, or null (recorded as an error).
    static Ref<Nib> named(const std::string& name, Ref<Bundle> bundle);
    const std::string& name() const { return name_; }
    std::vector<Ref<Object>> instantiate(Object* owner);

    Nib(std::string name, Ref<Bundle> bundle, NibBuilder builder);

private:
    std::string name_;
    Ref<Bundle> bundle_;
    NibBuilder builder_;
};

// Loads nib `name` with `owner` (the platform's Bundle.loadNibNamed): nothing when it is missing.
PLAT_EXPORT std::vector<Ref<Object>> loadNib(const Ref<Bundle>& bundle, const std::string& name, Object* owner);

class PLAT_EXPORT NibRegistry {
public:
    static void registerNib(const std::string& name, NibBuilder builder);
    static bool has(const std::string& name);
    static NibBuilder builder(const std::string& name);
    // Names asked for but not registered, in order.
    static const std::vector<std::string>& missingNibErrors();
    // The errors are process-wide state, forgotten by the tests' process reset; registrations stay
    // (they are made once by the library).

private:
    friend class NibRegistryTestAccess;  // test support (platform/testing): forgets a registration
    PLAT_HIDDEN static void unregister(const std::string& name);
};

}  // namespace plat::ui
