/*
 * Keeps the process-wide list of appearance proxies and replays their recorded setters on a view.
 * replay offers the view to each proxy, and a matching proxy passes its calls back through
 * applyOne, which decides whether they run.
 */
#include "platform/ui/Appearance.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"

namespace plat::ui {

namespace {
std::vector<AppearanceRegistry::Proxy*>& proxies() {
    static plat::Permanent<std::vector<AppearanceRegistry::Proxy*>> list;
    // Every proxy forgets its recorded calls (the proxies themselves live on).
    static const plat::detail::RegisteredReset reset([] {
        for (auto* proxy : *list) proxy->reset();
    });
    return *list;
}
}  // namespace

void AppearanceRegistry::add(Proxy* proxy) { proxies().push_back(proxy); }

void AppearanceRegistry::replay(View& view) {
    PLAT_UI_MAIN();
    for (auto* proxy : proxies()) proxy->apply(view);
}

void AppearanceRegistry::applyOne(View& view, const std::string& property, const std::function<void()>& call) {
    if (view.wasSetExplicitly(property)) return;
    // Restored afterwards instead of cleared, so a replay nested in a setter leaves the outer one
    // still marked.
    bool was = view.replayingAppearance_;
    view.replayingAppearance_ = true;
    call();
    view.replayingAppearance_ = was;
}

}  // namespace plat::ui
