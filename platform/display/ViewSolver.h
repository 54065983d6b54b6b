#pragma once
// A flat constraint solver for one tree of platform views (internal to platform/display): every
// view's frame is four variables (left, top, width, height in the window's space) of one
// SimplexSolver, so a recorded constraint between any two views of the tree is one linear
// constraint, whatever their places in the tree. The constraints are those ViewConstraints lists
// (recorded ones, frame pins just below required, stack arrangements, cells, content hugging of the
// intrinsic sizes measured as each kind's description says, a size floor and a natural-size wish
// per view); the window's own edges are constants. Scroll offsets stay out of the solver (frames are
// in the superview's content space). Solved frames are written back with setFrame to the views the
// constraints place, and to a view laid out by its frame when a constraint of its own moved it by a
// point or more (a size computed into a constant).
// Each view also has a proxy widget: its node in the accessibility tree (ViewAccessibility), kept up
// to date at every update and allocated at the view's solved frame by the container that stands for
// the tree's root (the toolkit solves nothing). The solver follows changes one at a time: a
// constraint that stays keeps its place, a non-required one whose constant changed is changed in
// place, and what a view that left added (its variables, its constraints, its proxy) goes at the end
// of the update, so the cost of an update follows what is shown, not what was. A view that comes
// in the same update as one of its role left takes back that one's proxy and variables, so a
// subtree built again as it was changes nothing and nothing is solved (its views take the frames
// the variables hold). A required constraint that cannot hold with the others is kept just below
// required, and said once (its views named by their accessibility identifiers, a view without one
// by its path from the nearest view above it that has one), as is an optimization the solver cut
// short (`exhausted`), as are the constraints the solver could not make hold (`unsound`: once for
// each operation that left some off, each one named as a conflict is, with the count so far; one
// that left only its prices off is said as such): all as a critical of the display's log
// (DisplayLog), so no broken solution is used silently and a display test that shows one fails.
// A window mirror keeps one for the window and one for the keyboard layer. Main thread only; the
// container is a child of the host widget given at construction, which outlives the solver.

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/ProxyPool.h"
#include "platform/display/ViewAccessibility.h"
#include "platform/layout/LinearMapping.h"
#include "platform/layout/SimplexSolver.h"
#include "platform/layout/SolverConstraint.h"
#include "platform/layout/ViewConstraints.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/View.h"

namespace plat::display {

class ViewSolver {
    using ConstraintKey = layout::ConstraintKey;
    using GatheredConstraints = layout::GatheredConstraints;
    using SimplexSolver = layout::SimplexSolver;
    using SolverConstraint = layout::SolverConstraint;
    using ViewKind = layout::ViewKind;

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
    // Times something the solver reads changed and frames were solved.
    uint64_t solveCount() const { return solves_; }
    // What the solver holds now: the views it follows, the constraints and variables installed
    // and the proxy widgets in its container.
    struct Holdings {
        size_t views = 0;
        size_t constraints = 0;
        size_t variables = 0;
        size_t proxies = 0;
    };
    Holdings holdings() const;

    static void collect(ui::View& view, std::vector<Ref<ui::View>>& out);

private:
    // A proxy's frame in the solver, and a constraint as the solver takes it (LinearMapping).
    using Frame = layout::FrameVariables;
    using Linear = layout::LinearConstraint;
    struct Entry {
        Weak<ui::View> view;
        ViewKind kind = ViewKind::plain;
        GtkWidget* proxy = nullptr;
        GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION;
        size_t order = 0;  // the view's place in the tree's pre-order, as last seen
        ui::Size intrinsic{-1, -1};
        std::optional<uint64_t> measureKey;  // what `intrinsic` was measured from (none: measured every time)
        AccessibleState told;
        const Frame* frame = nullptr;  // its proxy's, in frames_
    };
    struct Installed {
        SolverConstraint value;  // what `linear` was made from
        Linear linear;
        SimplexSolver::Constraint id = 0;
        uint64_t wanted = 0;  // the last gathering that gave it
    };
    // A gathered constraint that is not installed as it is: its key, its value, its linear form.
    struct Wanted {
        ConstraintKey key;
        SolverConstraint value;
        Linear linear;
        bool taken = false;  // an installed one with the same form went out under another key and took it
    };
    // What bringing the proxies up to date did to what the solver reads.
    enum class ProxyChange {
        none,
        retaken,  // views that came took back proxies given back in this update, at the same size
        changed,  // proxies came, went or were measured at another size: solve again
    };

    ProxyChange syncProxies(const std::vector<Ref<ui::View>>& views);
    bool syncConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views);
    void dropRetired();
    const Frame* frameOf(const ui::View* view) const;
    std::optional<Linear> linearOf(const SolverConstraint& value) const;
    SimplexSolver::Constraint add(const ConstraintKey& key, const Linear& linear, const SolverConstraint& value);
    void tellUnsound();
    std::optional<ui::Rect> solvedFrame(const ui::View* view) const;
    void place(const std::vector<Ref<ui::View>>& views);
    bool writeBack(const ui::View& root, const std::vector<Ref<ui::View>>& views);

    GtkWidget* host_ = nullptr;
    bool rightToLeft_ = false;
    GtkWidget* container_ = nullptr;
    ProxyPool proxies_;
    SimplexSolver solver_;
    std::map<const ui::View*, Entry> entries_;
    std::unordered_map<const GtkWidget*, Frame> frames_;  // by proxy
    std::vector<GtkWidget*> retired_;  // proxies no view took back in this update
    std::unordered_map<ConstraintKey, Installed, layout::ConstraintKeyHash> installed_;
    std::set<ConstraintKey> conflictsTold_;
    size_t exhaustedTold_ = 0;  // the solver's exhausted() when last said
    size_t unsoundTold_ = 0;  // the solver's unsound() when last said
    // Kept from one gathering to the next, so that a sync where little changed allocates nothing.
    GatheredConstraints gathered_;
    std::vector<Wanted> wanted_;
    uint64_t gatherings_ = 0;
    // What the linear forms read besides the values, changed since the last gathering: the size
    // (every form may change), and the views that came or went (their proxies' variables changed
    // hands; the forms that name them may change).
    bool sizeChanged_ = true;
    std::vector<const ui::View*> cameOrWent_;
    bool solveNeeded_ = true;
    uint64_t solves_ = 0;
    int width_ = -1;
    int height_ = -1;
};

}  // namespace plat::display
