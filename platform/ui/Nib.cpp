/*
 * Looks up builder functions by nib name and runs them to create object trees. Nib::named copies
 * the builder out of the process-wide registry, or records the name as an error and returns null.
 * Nib::instantiate then runs that copy with the owner and wakes the resulting views. loadNib
 * chains the two steps, so registration has to come first.
 */
#include "platform/ui/Nib.h"

#include <cassert>
#include <cstdio>
#include <map>

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/View.h"

namespace plat::ui {

namespace {
struct RegistryState {
    std::map<std::string, NibBuilder> builders;
    std::vector<std::string> errors;
};
RegistryState& registry() {
    // Built on first use, together with the reset hook below.
    static plat::Permanent<RegistryState> s;
    // Forgets the errors only; registrations stay (they are made once by the library).
    static const plat::detail::RegisteredReset reset([] { s->errors.clear(); });
    return *s;
}

// Lists a view before its subviews, depth first: A holding B and C gives A, B, C.
void collectViews(View& view, std::vector<Ref<View>>& out) {
    out.push_back(view.ref());
    for (auto& sub : view.subviews()) collectViews(*sub, out);
}
}  // namespace

// --- registry ------------------------------------------------------------------------------------

void NibRegistry::registerNib(const std::string& name, NibBuilder builder) {
    PLAT_UI_MAIN();
    // Registering a name again replaces its earlier builder.
    registry().builders[name] = std::move(builder);
}
bool NibRegistry::has(const std::string& name) { return registry().builders.count(name) != 0; }
NibBuilder NibRegistry::builder(const std::string& name) {
    auto it = registry().builders.find(name);
    // An empty function signals an unknown name; this lookup records no error itself.
    return it == registry().builders.end() ? NibBuilder{} : it->second;
}
const std::vector<std::string>& NibRegistry::missingNibErrors() { return registry().errors; }
void NibRegistry::unregister(const std::string& name) { registry().builders.erase(name); }

// --- context -------------------------------------------------------------------------------------

NibContext::NibContext(Object* owner, Ref<Bundle> bundle) : owner_(owner), bundle_(std::move(bundle)) {}

// --- nib -----------------------------------------------------------------------------------------

Nib::Nib(std::string name, Ref<Bundle> bundle, NibBuilder builder)
    : name_(std::move(name)), bundle_(std::move(bundle)), builder_(std::move(builder)) {}

Ref<Nib> Nib::named(const std::string& name, Ref<Bundle> bundle) {
    PLAT_UI_MAIN();
    NibBuilder builder = NibRegistry::builder(name);
    if (!builder) {
        // Repeated misses are recorded again, so a name can appear more than once.
        registry().errors.push_back(name);
        return nullptr;
    }
    return std::make_shared<Nib>(name, std::move(bundle), std::move(builder));
}

std::vector<Ref<Object>> Nib::instantiate(Object* owner) {
    PLAT_UI_MAIN();
    NibContext context(owner, bundle_);
    std::vector<Ref<Object>> roots = builder_(context);
    std::vector<Ref<View>> created;
    // Roots that are not views are still returned, but are not collected for waking.
    for (auto& root : roots)
        if (auto* view = kindOf<View>(root.get())) collectViews(*view, created);
    // Waking starts only once the list is complete, so subviews added by an awakeFromNib are not
    // woken here. The list's strong references keep the views alive meanwhile. An owner found in
    // the tree is skipped, though its subviews are still woken.
    for (auto& view : created)
        if (static_cast<Object*>(view.get()) != owner) view->awakeFromNib();
    return roots;
}

std::vector<Ref<Object>> loadNib(const Ref<Bundle>& bundle, const std::string& name, Object* owner) {
    auto nib = Nib::named(name, bundle);
    return nib ? nib->instantiate(owner) : std::vector<Ref<Object>>{};
}

}  // namespace plat::ui
