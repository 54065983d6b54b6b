#pragma once
// The proxies given back by views that left during one update of a solver (internal to
// platform/display). A view that comes in the same update takes back the proxy of the view of its
// role that stood nearest to where it stands, so a subtree built again in place of another takes
// back the proxies of the one it replaces (and the solver variables and constraints that go with
// them stay as they were: nothing is solved when the new subtree is the old one again). A proxy
// given back stays shown, in its place and with its last view's accessibility, until the update
// ends; `retire` then hands over those no view took, for their owner to take out. Main thread only.

#include <gtk/gtk.h>

#include <cstddef>
#include <vector>

#include "platform/display/ViewAccessibility.h"
#include "platform/ui/Geometry.h"

namespace plat::display {

class ProxyPool {
public:
    // `container`: the container new proxies are made in (outlives the pool).
    explicit ProxyPool(GtkWidget* container) : container_(container) {}

    struct Taken {
        GtkWidget* proxy = nullptr;
        // Given back in this update (not new): measured at `intrinsic`, telling `told`.
        bool reused = false;
        ui::Size intrinsic{-1, -1};
        AccessibleState told;
    };
    // A proxy of `role` given back in this update for the view at `order` in the tree's pre-order,
    // or a new one in the container.
    Taken take(GtkAccessibleRole role, size_t order);
    // `proxy`'s view left (it stood at `order`, measured `intrinsic`, telling `told`).
    void giveBack(GtkAccessibleRole role, GtkWidget* proxy, size_t order, ui::Size intrinsic, AccessibleState told);
    // The proxies given back in this update that no view took (still in the container); the pool
    // forgets them.
    std::vector<GtkWidget*> retire();

private:
    struct Spare {
        GtkAccessibleRole role;
        GtkWidget* proxy;
        size_t order;  // where its last view stood
        ui::Size intrinsic{-1, -1};
        AccessibleState told;
    };
    GtkWidget* container_;
    std::vector<Spare> spares_;
};

}  // namespace plat::display
