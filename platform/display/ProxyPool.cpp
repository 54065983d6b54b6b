/*
 * Hands out accessibility proxies, preferring a spare of the same role over a new widget. giveBack
 * fills the list of spares, take removes the one it picks, and retire empties what is left.
 */
#include "platform/display/ProxyPool.h"

#include <cstdint>

#include "platform/display/Widgets.h"

namespace plat::display {

ProxyPool::Taken ProxyPool::take(GtkAccessibleRole role, size_t order) {
    auto best = spares_.end();
    size_t distance = SIZE_MAX;
    for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
        if (spare->role != role) continue;
        // The smaller is subtracted from the larger because size_t would wrap. For order 4, spares
        // at 3 and 7 are 1 and 3 away, so the first is taken; on a tie the one given back earlier
        // wins.
        const size_t d = spare->order > order ? spare->order - order : order - spare->order;
        if (d < distance) {
            best = spare;
            distance = d;
        }
    }
    if (best != spares_.end()) {
        Taken taken{best->proxy, true, best->intrinsic, std::move(best->told)};
        spares_.erase(best);
        return taken;
    }
    GtkWidget* proxy = newProxy(role);
    gtk_widget_set_parent(proxy, container_);
    return Taken{proxy, false, {-1, -1}, {}};
}

void ProxyPool::giveBack(GtkAccessibleRole role, GtkWidget* proxy, size_t order, ui::Size intrinsic,
                         AccessibleState told) {
    spares_.push_back(Spare{role, proxy, order, intrinsic, std::move(told)});
}

std::vector<GtkWidget*> ProxyPool::retire() {
    std::vector<GtkWidget*> retired;
    retired.reserve(spares_.size());
    for (Spare& spare : spares_) retired.push_back(spare.proxy);
    spares_.clear();
    return retired;
}

}  // namespace plat::display
