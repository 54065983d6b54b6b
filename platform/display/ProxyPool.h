#pragma once
// The proxies of a solver's container that no view holds (internal to platform/display), and why
// a proxy is never taken out of the container while the solver lives.
//
// A toolkit workaround, needed with GTK 4.8 (seen on 4.8.3, Debian 12's; the display builds against
// 4.8): the constraint solver belongs to the window and keeps, for good, the variables of every
// child ever taken out of a constraint layout (and of every layout replaced), so each solve grows
// slower as screens come and go. So the proxy of a view that left is given back here and kept for
// the next view of its role: the one that stands nearest to where the view stood, those given back
// in the same update first, so a subtree built again takes back the proxies of the one it replaces
// and the constraints that come again with the same values stay installed. A proxy given back stays
// shown, in its place and with its last view's accessibility, until the update ends (`retire`);
// then it is hidden and told nothing until a view takes it.
// The same solver also goes wrong when a constraint below required that still acts on a shown view
// is taken out: later solutions collapse sizes to 0 (and one merely changed in place keeps the old
// solution where soft constraints tie). `removalCollapses` says when a change must start a fresh
// layout instead. Main thread only.

#include <gtk/gtk.h>

#include <cstddef>
#include <vector>

#include "platform/display/SolverConstraint.h"
#include "platform/display/ViewAccessibility.h"
#include "platform/ui/Geometry.h"

namespace plat::display {

class ProxyPool {
public:
    // `container`: the constraint container new proxies are made in (outlives the pool).
    explicit ProxyPool(GtkWidget* container) : container_(container) {}

    struct Taken {
        GtkWidget* proxy = nullptr;
        // Given back in this update: still shown, measured at `intrinsic`, telling `told`.
        bool shown = false;
        ui::Size intrinsic{-1, -1};
        AccessibleState told;
    };
    // A spare proxy of `role` for the view at `order` in the tree's pre-order, or a new one.
    Taken take(GtkAccessibleRole role, size_t order);
    // `proxy`'s view left (it stood at `order`, measured `intrinsic`, telling `told`).
    void giveBack(GtkAccessibleRole role, GtkWidget* proxy, size_t order, ui::Size intrinsic, AccessibleState told);
    // Hides the proxies given back in this update that no view took. True when there were any.
    bool retire();
    // Whether a view holds `proxy` (it is not spare).
    bool inUse(const GtkWidget* proxy) const;

    // Whether taking out `removed`, made for `targetProxy`, would collapse later solutions.
    bool removalCollapses(const SolverConstraint& removed, const GtkWidget* targetProxy) const {
        return removed.priority < 1000 && inUse(targetProxy);
    }

private:
    struct Spare {
        GtkAccessibleRole role;
        GtkWidget* proxy;
        size_t order;  // where its last view stood
        bool shown = false;
        ui::Size intrinsic{-1, -1};
        AccessibleState told;
    };
    GtkWidget* container_;
    std::vector<Spare> spares_;
};

}  // namespace plat::display
