#pragma once
// A flat constraint solver for one tree of platform views (internal to platform/display): one proxy
// widget per view, all direct children of one GtkConstraintLayout container standing for the
// tree's root, so a recorded constraint between any two views of the tree maps onto one solver
// constraint (the toolkit relates direct children only). Views laid out by their frame are pinned
// to it (just below required); stack views add their arrangement; the parts of a cell follow their
// cell (CellLayout); every view holds its intrinsic size (measured as its kind's description says,
// ViewKindDescription) as the platform's content hugging does. Scroll offsets stay out of the
// solver (frames are in the superview's content space). Solved frames are written back with
// setFrame to the views the constraints place, and to a view laid out by its frame when a
// constraint of its own moved it by a point or more (a size computed into a constant).
// The proxies are also the views' nodes in the accessibility tree (ViewAccessibility), kept up to
// date at every update. A proxy is never taken out while the solver lives, nor a soft constraint
// that still acts on a shown view (a toolkit workaround: ProxyPool says why): the proxy of a view
// that left is kept for the next view of its role. When every view that came took back a proxy
// given back in the same update, measured at the same size, and no constraint changed, nothing is
// solved (the toolkit's own relayout included) and the views that came take the frames their
// proxies hold. A solution that breaks a constraint at a frame pin's priority or above (the
// toolkit's solver sometimes ignores some after a change) is solved again from a fresh layout;
// one that a fresh layout breaks too is a real conflict and is kept.
// A window mirror keeps one for the window and one for the keyboard layer. Main thread only; the
// container is a child of the host widget given at construction, which outlives the solver.

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/ProxyPool.h"
#include "platform/display/SolverConstraint.h"
#include "platform/display/ViewAccessibility.h"
#include "platform/display/ViewKind.h"
#include "platform/display/Widgets.h"
#include "platform/ui/View.h"

namespace plat::display {

class ViewSolver {
public:
    // `host` gives the Pango context the intrinsic sizes are measured in and parents the container.
    ViewSolver(GtkWidget* host, bool rightToLeft);
    ~ViewSolver();
    ViewSolver(const ViewSolver&) = delete;
    ViewSolver& operator=(const ViewSolver&) = delete;

    // Brings proxies and constraints up to date with `root`'s tree, solves at `size` when anything
    // the solver reads changed, writes frames back, and repeats while views laid out again (a few
    // rounds at most). `views` gets the tree's views (the root excluded). True when a frame moved.
    bool update(ui::View& root, ui::Size size, std::vector<Ref<ui::View>>& views);
    // Allocates the container again at the size last solved (the host's own allocation).
    void reallocate();
    // Times the solver ran.
    uint64_t solveCount() const { return solves_; }

    static void collect(ui::View& view, std::vector<Ref<ui::View>>& out);

private:
    struct Entry {
        Weak<ui::View> view;
        ViewKind kind = ViewKind::plain;
        GtkWidget* proxy = nullptr;
        GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION;
        size_t order = 0;  // the view's place in the tree's pre-order, as last seen
        std::unique_ptr<IntrinsicSize> measure;
        ui::Size intrinsic{-1, -1};
        std::optional<uint64_t> measureKey;  // what `intrinsic` was measured from (none: measured every time)
        AccessibleState told;
    };
    using Key = std::pair<const void*, int>;
    struct Installed {
        SolverConstraint value;
        GtkConstraint* constraint = nullptr;
        // The proxies it was made for (its views may have gone since).
        GtkWidget* targetProxy = nullptr;
        GtkWidget* sourceProxy = nullptr;
    };
    // What bringing the proxies up to date did to what the solver reads.
    enum class ProxyChange {
        none,
        retaken,  // views that came took back proxies given back in this update, at the same size
        changed,  // proxies came, went or were measured at another size: solve again
    };

    ProxyChange syncProxies(const std::vector<Ref<ui::View>>& views);
    bool syncConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views);
    GtkWidget* proxyOf(const ui::View* view) const;
    GtkConstraint* makeConstraint(const SolverConstraint& value) const;
    bool install(const Key& key, const SolverConstraint& value);
    void addConstraint(GtkConstraint* constraint);
    void removeConstraint(GtkConstraint* constraint);
    void solve(ui::Size size);
    // Solves, and solves again from a fresh layout when the toolkit broke a strong constraint.
    void solveChecked(ui::Size size);
    // Drops the toolkit layout for a new one holding every installed constraint and `more`.
    void startFresh(const std::map<Key, SolverConstraint>& more);
    // The installed constraints at a frame pin's priority or above that the last solution breaks.
    std::set<Key> brokenStrongConstraints() const;
    bool writeBack(const ui::View& root, const std::vector<Ref<ui::View>>& views);

    GtkWidget* host_ = nullptr;
    bool rightToLeft_ = false;
    GtkWidget* container_ = nullptr;
    ProxyPool proxies_;
    GtkLayoutManager* layout_ = nullptr;
    std::map<const ui::View*, Entry> entries_;
    std::map<Key, Installed> installed_;
    bool solveNeeded_ = true;
    std::set<Key> acceptedBroken_;  // broken by the last solution, fresh layout or not: conflicts
    uint64_t solves_ = 0;
    int solvedWidth_ = -1;
    int solvedHeight_ = -1;
};

}  // namespace plat::display
