#include "platform/display/ViewSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "platform/display/CellLayout.h"
#include "platform/display/SolvedCheck.h"
#include "platform/display/StackArrangement.h"
#include "platform/display/ViewKind.h"
#include "platform/display/ViewKindDescription.h"
#include "platform/ui/StackView.h"

namespace plat::display {

namespace {

constexpr int kMaxLayoutRounds = 4;
// The platform's default content hugging.
constexpr double kHuggingPriority = 250;
// What holds an empty content's zero size. On the platform a view with content also resists being
// squeezed below its size (750) while an empty one has nothing to resist with, so where the two are
// tied (a clear button laid over a field) the one with content keeps its size.
constexpr double kEmptyHuggingPriority = 200;
// The solver works in eighths of a point: the toolkit hands out whole-unit allocations (left edge
// rounded down, width rounded up), so a solved 89.9999 would become 89 and a width of 90.0001 91,
// and neighbours would overlap by a point. In eighths that noise stays under a quarter point, and
// the frames written back round each edge to the nearest point.
constexpr double kScale = 8;

GtkConstraintAttribute toGtk(SolverAttribute attribute) {
    switch (attribute) {
    case SolverAttribute::none: return GTK_CONSTRAINT_ATTRIBUTE_NONE;
    case SolverAttribute::left: return GTK_CONSTRAINT_ATTRIBUTE_LEFT;
    case SolverAttribute::right: return GTK_CONSTRAINT_ATTRIBUTE_RIGHT;
    case SolverAttribute::top: return GTK_CONSTRAINT_ATTRIBUTE_TOP;
    case SolverAttribute::bottom: return GTK_CONSTRAINT_ATTRIBUTE_BOTTOM;
    case SolverAttribute::width: return GTK_CONSTRAINT_ATTRIBUTE_WIDTH;
    case SolverAttribute::height: return GTK_CONSTRAINT_ATTRIBUTE_HEIGHT;
    case SolverAttribute::centerX: return GTK_CONSTRAINT_ATTRIBUTE_CENTER_X;
    case SolverAttribute::centerY: return GTK_CONSTRAINT_ATTRIBUTE_CENTER_Y;
    }
    return GTK_CONSTRAINT_ATTRIBUTE_NONE;
}

GtkConstraintRelation toGtk(ui::Relation relation) {
    switch (relation) {
    case ui::Relation::lessThanOrEqual: return GTK_CONSTRAINT_RELATION_LE;
    case ui::Relation::equal: return GTK_CONSTRAINT_RELATION_EQ;
    case ui::Relation::greaterThanOrEqual: return GTK_CONSTRAINT_RELATION_GE;
    }
    return GTK_CONSTRAINT_RELATION_EQ;
}

bool isArranged(const ui::View& view) {
    auto* stack = viewAs<ui::StackView>(view.superview());
    if (!stack) return false;
    for (const auto& arranged : stack->arrangedSubviews())
        if (arranged.get() == &view) return true;
    return false;
}

bool placedByFrame(const ui::View& view) {
    return view.translatesAutoresizingMaskIntoConstraints() && !isArranged(view) && !followsItsCell(view);
}

// A total order of constraint values, so that equal ones can be looked up; views enter as the
// proxies that stand for them in the solver.
using ValueOrder = std::tuple<const void*, int, int, const void*, int, double, double, double>;
ValueOrder orderOf(const SolverConstraint& c, const GtkWidget* target, const GtkWidget* source) {
    return {
        target,    int(c.targetAttribute), int(c.relation), source, int(c.sourceAttribute), c.multiplier, c.constant,
        c.priority};
}

bool near(double a, double b) { return std::fabs(a - b) < 0.01; }
bool movedByConstraint(const ui::Rect& solved, const ui::Rect& frame) {
    return std::fabs(solved.minX() - frame.minX()) >= 1 || std::fabs(solved.minY() - frame.minY()) >= 1 ||
           std::fabs(solved.width() - frame.width()) >= 1 || std::fabs(solved.height() - frame.height()) >= 1;
}
bool sameRect(const ui::Rect& a, const ui::Rect& b) {
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) && near(a.size.width, b.size.width) &&
           near(a.size.height, b.size.height);
}

}  // namespace

ViewSolver::ViewSolver(GtkWidget* host, bool rightToLeft)
    : host_(host), rightToLeft_(rightToLeft), container_(newProxy(nullptr)), proxies_(container_) {
    g_object_ref_sink(container_);
    layout_ = gtk_constraint_layout_new();
    gtk_widget_set_layout_manager(container_, layout_);
    gtk_widget_set_parent(container_, host_);
}

ViewSolver::~ViewSolver() {
    // The container's layout drops the constraints and guides it holds; then our refs.
    if (gtk_widget_get_parent(container_)) gtk_widget_unparent(container_);
    g_object_unref(container_);
    for (auto& [key, installed] : installed_) g_object_unref(installed.constraint);
}

void ViewSolver::addConstraint(GtkConstraint* constraint) {
    g_object_ref(constraint);  // ours; the layout takes the one the constraint came with
    gtk_constraint_layout_add_constraint(GTK_CONSTRAINT_LAYOUT(layout_), constraint);
}

void ViewSolver::removeConstraint(GtkConstraint* constraint) {
    gtk_constraint_layout_remove_constraint(GTK_CONSTRAINT_LAYOUT(layout_), constraint);
    g_object_unref(constraint);
}

void ViewSolver::collect(ui::View& view, std::vector<Ref<ui::View>>& out) {
    for (const auto& sub : view.subviews()) {
        out.push_back(sub);
        collect(*sub, out);
    }
}

// What a view's intrinsic size depends on, or nothing for a view measured every time: a size is
// measured again only when this changes (a layout pass per label and sync cost more than the rest
// of the sync).
static std::optional<uint64_t> measureKey(const ui::View& view, const ViewKindDescription& kind) {
    Digest key;
    if (!kind.measureKey(view, key)) return std::nullopt;
    return key.h;
}

GtkWidget* ViewSolver::proxyOf(const ui::View* view) const {
    if (!view) return nullptr;
    auto found = entries_.find(view);
    return found == entries_.end() ? nullptr : found->second.proxy;
}

ViewSolver::ProxyChange ViewSolver::syncProxies(const std::vector<Ref<ui::View>>& views) {
    bool changed = false, retaken = false;
    // Views that went give their proxies back first, so that a view built again in the place of
    // one that went takes its proxy, and the constraints it is given again, the same values, stay
    // installed (see syncConstraints).
    std::unordered_map<const ui::View*, size_t> present;
    present.reserve(views.size());
    for (size_t i = 0; i < views.size(); ++i) present.emplace(views[i].get(), i);
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto here = present.find(it->first);
        // Gone, or a new view at the address of one that went.
        if (here == present.end() || it->second.view.lock() != views[here->second]) {
            const Entry& gone = it->second;
            proxies_.giveBack(gone.role, gone.proxy, gone.order, gone.intrinsic, gone.told);
            it = entries_.erase(it);
            continue;
        }
        it->second.order = here->second;
        ++it;
    }
    for (size_t i = 0; i < views.size(); ++i) {
        const Ref<ui::View>& view = views[i];
        auto found = entries_.find(view.get());
        const ViewKindDescription& kind = describe(found != entries_.end() ? found->second.kind : kindOf(*view));
        std::optional<uint64_t> key = measureKey(*view, kind);
        const bool cached = found != entries_.end() && key && key == found->second.measureKey;
        const ui::Size intrinsic = cached ? found->second.intrinsic : kind.measure(*view, host_);
        if (found == entries_.end()) {
            Entry& entry = entries_[view.get()];
            entry.view = view;
            entry.kind = kindOf(*view);
            entry.intrinsic = intrinsic;
            entry.measureKey = key;
            Entry* stable = &entry;  // map nodes do not move
            entry.measure = std::make_unique<IntrinsicSize>([stable] {
                const ui::Size size = stable->intrinsic;
                return ui::Size{size.width < 0 ? size.width : size.width * kScale,
                                size.height < 0 ? size.height : size.height * kScale};
            });
            entry.role = accessibleRole(*view);
            entry.order = i;
            ProxyPool::Taken taken = proxies_.take(entry.role, i);
            entry.proxy = taken.proxy;
            entry.told = std::move(taken.told);
            setProxyIntrinsic(entry.proxy, entry.measure.get());
            tellAccessible(*view, entry.kind, entry.proxy, entry.told);
            if (taken.shown && taken.intrinsic == intrinsic) {
                retaken = true;  // the toolkit's measure of it holds
                continue;
            }
            gtk_widget_queue_resize(entry.proxy);
            changed = true;
            continue;
        }
        Entry& entry = found->second;
        entry.measureKey = key;
        tellAccessible(*view, entry.kind, entry.proxy, entry.told);
        if (!(entry.intrinsic == intrinsic)) {
            entry.intrinsic = intrinsic;
            gtk_widget_queue_resize(entry.proxy);
            changed = true;
        }
    }
    changed = proxies_.retire() || changed;
    return changed ? ProxyChange::changed : retaken ? ProxyChange::retaken : ProxyChange::none;
}

// The toolkit constraint for `value`, or null when a view it names has no proxy.
GtkConstraint* ViewSolver::makeConstraint(const SolverConstraint& value) const {
    GtkWidget* target = proxyOf(value.target);
    if (!target) return nullptr;
    GtkWidget* source = proxyOf(value.source);
    if (value.source && !source) return nullptr;
    const int strength = int(strengthFor(value.priority));
    const double constant = value.constant * kScale;
    if (value.sourceAttribute == SolverAttribute::none)
        return gtk_constraint_new_constant(GTK_CONSTRAINT_TARGET(target), toGtk(value.targetAttribute),
                                           toGtk(value.relation), constant, strength);
    return gtk_constraint_new(GTK_CONSTRAINT_TARGET(target), toGtk(value.targetAttribute), toGtk(value.relation),
                              source ? GTK_CONSTRAINT_TARGET(source) : nullptr, toGtk(value.sourceAttribute),
                              value.multiplier, constant, strength);
}

bool ViewSolver::install(const Key& key, const SolverConstraint& value) {
    GtkConstraint* constraint = makeConstraint(value);
    if (!constraint) return false;
    addConstraint(constraint);
    installed_[key] = Installed{value, constraint, proxyOf(value.target), proxyOf(value.source)};
    return true;
}

bool ViewSolver::syncConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views) {
    std::map<Key, SolverConstraint> desired;
    auto addRecorded = [&](const ui::View& owner) {
        for (const auto& constraint : owner.constraints())
            if (auto mapped = mapConstraint(*constraint, root, rightToLeft_))
                desired.emplace(Key{constraint.get(), 0}, *mapped);
    };
    addRecorded(root);
    for (const auto& view : views) {
        if (followsItsCell(*view)) {
            int i = 200;
            for (const auto& c : cellPlacement(*view)) desired.emplace(Key{view.get(), i++}, c);
        } else if (placedByFrame(*view)) {
            int i = 100;
            for (const auto& pin : framePins(*view, root)) desired.emplace(Key{view.get(), i++}, pin);
        }
        addRecorded(*view);
        // The intrinsic size, held as the platform's content hugging holds it (the toolkit's solver
        // mishandles removing a non-required inequality, so compression resistance is not added).
        if (auto found = entries_.find(view.get()); found != entries_.end() && !placedByFrame(*view)) {
            using A = SolverAttribute;
            const ui::Size intrinsic = found->second.intrinsic;
            int i = 400;
            for (auto [attribute, length] :
                 {std::pair{A::width, intrinsic.width}, std::pair{A::height, intrinsic.height}}) {
                if (!(length >= 0) || !std::isfinite(length)) continue;
                const double priority = length > 0 ? kHuggingPriority : kEmptyHuggingPriority;
                desired.emplace(Key{view.get(), i++}, SolverConstraint{view.get(), attribute, ui::Relation::equal,
                                                                       nullptr, A::none, 1, length, priority});
            }
        }
        if (auto* stack = viewAs<ui::StackView>(view.get())) {
            int i = 300;
            for (const auto& c : stackArrangement(*stack, root)) desired.emplace(Key{view.get(), i++}, c);
        }
    }
    bool changed = false;
    // Constraints made again with the same values (a screen that removes and re-adds its views'
    // constraints, or builds views again in place of others, see syncProxies) keep what is
    // installed under their new key; only the rest goes out and comes in.
    auto wanted = [this](const SolverConstraint& value) {
        return orderOf(value, proxyOf(value.target), proxyOf(value.source));
    };
    auto held = [](const Installed& installed) {
        return orderOf(installed.value, installed.targetProxy, installed.sourceProxy);
    };
    std::multimap<ValueOrder, Installed> stale;
    for (auto it = installed_.begin(); it != installed_.end();) {
        auto want = desired.find(it->first);
        if (want != desired.end() && wanted(want->second) == held(it->second)) {
            it->second.value = want->second;
            desired.erase(want);
            ++it;
            continue;
        }
        stale.emplace(held(it->second), it->second);
        it = installed_.erase(it);
    }
    for (auto want = desired.begin(); want != desired.end();) {
        const SolverConstraint& value = want->second;
        const bool placed = proxyOf(value.target) && (!value.source || proxyOf(value.source));
        auto match = placed ? stale.find(wanted(value)) : stale.end();
        if (match == stale.end()) {
            ++want;
            continue;
        }
        Installed& moved = installed_.emplace(want->first, match->second).first->second;
        moved.value = value;
        stale.erase(match);
        want = desired.erase(want);
    }
    // Where taking a constraint out would collapse later solutions (see ProxyPool), the change
    // starts a fresh layout with every constraint instead; the others are taken out one by one.
    const bool fresh = std::any_of(stale.begin(), stale.end(), [this](const auto& entry) {
        return proxies_.removalCollapses(entry.second.value, entry.second.targetProxy);
    });
    if (fresh) {
        for (auto& [order, installed] : stale) g_object_unref(installed.constraint);
        startFresh(desired);
        return true;
    }
    for (auto& [order, installed] : stale) removeConstraint(installed.constraint);
    for (const auto& [key, value] : desired) changed = install(key, value) || changed;
    return changed || !stale.empty();
}

void ViewSolver::startFresh(const std::map<Key, SolverConstraint>& more) {
    std::vector<std::pair<Key, SolverConstraint>> kept;
    for (auto& [key, installed] : installed_) {
        kept.emplace_back(key, installed.value);
        g_object_unref(installed.constraint);
    }
    installed_.clear();
    layout_ = gtk_constraint_layout_new();
    gtk_widget_set_layout_manager(container_, layout_);  // the old layout and its constraints go
    for (const auto& [key, value] : kept) install(key, value);
    for (const auto& [key, value] : more) install(key, value);
}

std::set<ViewSolver::Key> ViewSolver::brokenStrongConstraints() const {
    std::set<Key> broken;
    for (const auto& [key, installed] : installed_) {
        if (installed.value.priority < kFramePinPriority) continue;
        const auto kept = keepsConstraint(installed.value, installed.targetProxy, installed.sourceProxy, container_,
                                          solvedWidth_, solvedHeight_, kScale);
        if (kept == false) broken.insert(key);
    }
    return broken;
}

void ViewSolver::solve(ui::Size size) {
    const int width = std::clamp(int(std::lround(size.width)), 0, 32767) * int(kScale);
    const int height = std::clamp(int(std::lround(size.height)), 0, 32767) * int(kScale);
    int minimum = 0, natural = 0;
    gtk_widget_measure(container_, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    gtk_widget_measure(container_, GTK_ORIENTATION_VERTICAL, width, &minimum, &natural, nullptr, nullptr);
    gtk_widget_allocate(container_, width, height, -1, nullptr);
    solvedWidth_ = width;
    solvedHeight_ = height;
    solveNeeded_ = false;
    ++solves_;
}

void ViewSolver::solveChecked(ui::Size size) {
    solve(size);
    // The toolkit's solver, told changes one at a time, sometimes comes out of a change ignoring
    // constraints it holds (a frame's pins lost: the payment form's box solved a header high, its
    // scroll view 0 high, after a refusal, in some runs and not others). A solution that breaks a
    // constraint at a frame pin's priority or above, other than those the last solution broke too
    // (a real conflict), is solved again from a fresh layout with every constraint.
    std::set<Key> broken = brokenStrongConstraints();
    if (!std::includes(acceptedBroken_.begin(), acceptedBroken_.end(), broken.begin(), broken.end())) {
        startFresh({});
        solve(size);
        broken = brokenStrongConstraints();
    }
    acceptedBroken_ = std::move(broken);
}

void ViewSolver::reallocate() {
    if (solvedWidth_ >= 0) gtk_widget_allocate(container_, solvedWidth_, solvedHeight_, -1, nullptr);
}

bool ViewSolver::writeBack(const ui::View& root, const std::vector<Ref<ui::View>>& views) {
    bool changed = false;
    auto solvedOrigin = [this](const ui::View* view, graphene_rect_t& out) {
        if (!view) {
            graphene_rect_init(&out, 0, 0, 0, 0);
            return true;
        }
        GtkWidget* proxy = proxyOf(view);
        return proxy && gtk_widget_compute_bounds(proxy, container_, &out);
    };
    for (const auto& view : views) {
        const bool byFrame = placedByFrame(*view);
        graphene_rect_t mine, super;
        const ui::View* parent = view->superview() == &root ? nullptr : view->superview();
        if (!solvedOrigin(view.get(), mine) || !solvedOrigin(parent, super)) continue;
        // Each edge to the nearest point, so views that share an edge keep sharing it.
        auto point = [](double eighths) { return std::round(eighths / kScale); };
        const double left = point(mine.origin.x) - point(super.origin.x);
        const double top = point(mine.origin.y) - point(super.origin.y);
        const ui::Rect frame(left, top, point(mine.origin.x + mine.size.width) - point(mine.origin.x),
                             point(mine.origin.y + mine.size.height) - point(mine.origin.y));
        if (sameRect(frame, view->frame())) continue;
        // A view laid out by its frame keeps it unless a constraint of its own moved it (its pins
        // lost): rounding alone never rewrites a frame the code set.
        if (byFrame && !movedByConstraint(frame, view->frame())) continue;
        view->setFrame(frame);
        changed = true;
    }
    return changed;
}

bool ViewSolver::update(ui::View& root, ui::Size size, std::vector<Ref<ui::View>>& views) {
    bool moved = false;
    const bool resized = std::clamp(int(std::lround(size.width)), 0, 32767) * int(kScale) != solvedWidth_ ||
                         std::clamp(int(std::lround(size.height)), 0, 32767) * int(kScale) != solvedHeight_;
    if (resized) solveNeeded_ = true;
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        views.clear();
        collect(root, views);
        const ProxyChange proxies = syncProxies(views);
        const bool constraints = syncConstraints(root, views);
        if (proxies == ProxyChange::changed || constraints) solveNeeded_ = true;
        const bool solving = solveNeeded_;
        if (solving) solveChecked(size);
        // Views that took back proxies as they were take the frames those hold.
        if (solving || proxies == ProxyChange::retaken) moved = writeBack(root, views) || moved;
        // Frames that changed size ask their views to lay out again (which may move frames).
        bool pending = false;
        for (const auto& view : views) pending = pending || view->needsLayout();
        if (!pending) break;
        root.layoutIfNeeded();
        views.clear();
        collect(root, views);
    }
    return moved;
}

}  // namespace plat::display
