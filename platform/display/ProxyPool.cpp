#include "platform/display/ProxyPool.h"

#include <algorithm>
#include <cstdint>

#include "platform/display/Widgets.h"

namespace plat::display {

bool ProxyPool::inUse(const GtkWidget* proxy) const {
    return std::none_of(spares_.begin(), spares_.end(), [proxy](const Spare& spare) { return spare.proxy == proxy; });
}

ProxyPool::Taken ProxyPool::take(GtkAccessibleRole role, size_t order) {
    auto best = spares_.end();
    size_t distance = SIZE_MAX;
    for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
        if (spare->role != role) continue;
        const size_t d = spare->order > order ? spare->order - order : order - spare->order;
        const bool better =
            best == spares_.end() || spare->shown > best->shown || (spare->shown == best->shown && d < distance);
        if (better) {
            best = spare;
            distance = d;
        }
    }
    if (best != spares_.end()) {
        Taken taken{best->proxy, best->shown, best->intrinsic, std::move(best->told)};
        spares_.erase(best);
        if (!taken.shown) gtk_widget_set_visible(taken.proxy, TRUE);
        return taken;
    }
    GtkWidget* proxy = newProxy(nullptr, role);
    gtk_widget_set_parent(proxy, container_);
    return Taken{proxy, false, {-1, -1}, {}};
}

void ProxyPool::giveBack(GtkAccessibleRole role, GtkWidget* proxy, size_t order, ui::Size intrinsic,
                         AccessibleState told) {
    // The view's size function goes with it; the proxy keeps the size measured last.
    setProxyIntrinsic(proxy, nullptr);
    spares_.push_back(Spare{role, proxy, order, true, intrinsic, std::move(told)});
}

bool ProxyPool::retire() {
    bool retired = false;
    for (Spare& spare : spares_) {
        if (!spare.shown) continue;
        tellNothing(spare.proxy);
        gtk_widget_set_visible(spare.proxy, FALSE);
        spare.shown = false;
        spare.intrinsic = {-1, -1};
        spare.told = {};
        retired = true;
    }
    return retired;
}

}  // namespace plat::display
