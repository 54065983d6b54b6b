#include "platform/display/ViewSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/DisplayLog.h"
#include "platform/display/ViewKindDescription.h"
#include "platform/display/Widgets.h"
#include "platform/layout/ViewKind.h"

namespace plat::display {

using layout::kindOf;
using layout::placedByFrame;
using layout::SimplexSolver;
using layout::SolverAttribute;
using layout::viewConstraints;

namespace {

constexpr int kMaxLayoutRounds = 4;

bool near(double a, double b) { return std::fabs(a - b) < 0.01; }
bool movedByConstraint(const ui::Rect& solved, const ui::Rect& frame) {
    return std::fabs(solved.minX() - frame.minX()) >= 1 || std::fabs(solved.minY() - frame.minY()) >= 1 ||
           std::fabs(solved.width() - frame.width()) >= 1 || std::fabs(solved.height() - frame.height()) >= 1;
}
bool sameRect(const ui::Rect& a, const ui::Rect& b) {
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) && near(a.size.width, b.size.width) &&
           near(a.size.height, b.size.height);
}

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

const char* nameOf(SolverAttribute attribute) {
    switch (attribute) {
    case SolverAttribute::none: return "constant";
    case SolverAttribute::left: return "left";
    case SolverAttribute::right: return "right";
    case SolverAttribute::top: return "top";
    case SolverAttribute::bottom: return "bottom";
    case SolverAttribute::width: return "width";
    case SolverAttribute::height: return "height";
    case SolverAttribute::centerX: return "centerX";
    case SolverAttribute::centerY: return "centerY";
    }
    return "?";
}

// A view as a reader finds it: its accessibility identifier, or else its path from the nearest view
// above it that has one (or from its tree's root), each step its kind and, below the first, its
// place among its superview's subviews: "View 'paymentForm' > ScrollView[2] > View[0]".
std::string pathOf(const ui::View* view) {
    if (!view) return "window";
    std::string path;
    for (const ui::View* at = view; at; at = at->superview()) {
        std::string step = at->className();
        const bool named = !at->accessibilityIdentifier().empty();
        if (named) {
            step += " '" + at->accessibilityIdentifier() + "'";
        } else if (const ui::View* parent = at->superview()) {
            const auto& siblings = parent->subviews();
            const auto place = std::find_if(siblings.begin(), siblings.end(),
                                            [at](const Ref<ui::View>& sibling) { return sibling.get() == at; });
            step += "[" + std::to_string(place - siblings.begin()) + "]";
        }
        path = path.empty() ? step : step + " > " + path;
        if (named) break;
    }
    return path;
}

// A constraint as a reader finds it: "View 'a'.left = 1 * View 'b'.right + 8".
std::string describeConstraint(const layout::SolverConstraint& value) {
    auto side = [](const ui::View* view, SolverAttribute attribute) { return pathOf(view) + "." + nameOf(attribute); };
    const char* relation = value.relation == ui::Relation::equal             ? " = "
                           : value.relation == ui::Relation::lessThanOrEqual ? " <= "
                                                                             : " >= ";
    std::string what = side(value.target, value.targetAttribute) + relation;
    if (value.sourceAttribute != SolverAttribute::none)
        what += formatNumber(value.multiplier) + " * " + side(value.source, value.sourceAttribute) + " + ";
    return what + formatNumber(value.constant);
}

int units(double length) { return std::clamp(int(std::lround(std::isfinite(length) ? length : 0)), 0, 32767); }

}  // namespace

ViewSolver::ViewSolver(GtkWidget* host, bool rightToLeft)
    : host_(host), rightToLeft_(rightToLeft), container_(newProxy()), proxies_(container_) {
    g_object_ref_sink(container_);
    gtk_widget_set_parent(container_, host_);
}

ViewSolver::~ViewSolver() {
    // The container takes its proxies with it.
    if (gtk_widget_get_parent(container_)) gtk_widget_unparent(container_);
    g_object_unref(container_);
}

ViewSolver::Holdings ViewSolver::holdings() const {
    Holdings held{entries_.size(), solver_.constraintCount(), solver_.variableCount(), 0};
    for (GtkWidget* child = gtk_widget_get_first_child(container_); child; child = gtk_widget_get_next_sibling(child))
        ++held.proxies;
    return held;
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

const ViewSolver::Frame* ViewSolver::frameOf(const ui::View* view) const {
    auto entry = entries_.find(view);
    return entry == entries_.end() ? nullptr : entry->second.frame;
}

ViewSolver::ProxyChange ViewSolver::syncProxies(const std::vector<Ref<ui::View>>& views) {
    bool changed = false, retaken = false;
    // Views that went give their proxies back first, so that a view built again in the place of
    // one that went takes its proxy and variables, and the constraints it is given again, the same
    // values, stay installed (see syncConstraints).
    std::unordered_map<const ui::View*, size_t> present;
    present.reserve(views.size());
    for (size_t i = 0; i < views.size(); ++i) present.emplace(views[i].get(), i);
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto here = present.find(it->first);
        // Gone, or a new view at the address of one that went.
        if (here == present.end() || it->second.view.lock() != views[here->second]) {
            const Entry& gone = it->second;
            proxies_.giveBack(gone.role, gone.proxy, gone.order, gone.intrinsic, gone.told);
            cameOrWent_.push_back(it->first);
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
            entry.role = accessibleRole(*view);
            entry.order = i;
            ProxyPool::Taken taken = proxies_.take(entry.role, i);
            entry.proxy = taken.proxy;
            entry.told = std::move(taken.told);
            tellAccessible(*view, entry.kind, entry.proxy, entry.told);
            cameOrWent_.push_back(view.get());
            if (!taken.reused) {
                frames_[entry.proxy] =
                    Frame{solver_.newVariable(), solver_.newVariable(), solver_.newVariable(), solver_.newVariable()};
                changed = true;
            } else if (taken.intrinsic == intrinsic) {
                retaken = true;  // its variables hold its frame already
            } else {
                changed = true;
            }
            auto frame = frames_.find(entry.proxy);
            entry.frame = frame == frames_.end() ? nullptr : &frame->second;
            continue;
        }
        Entry& entry = found->second;
        entry.measureKey = key;
        tellAccessible(*view, entry.kind, entry.proxy, entry.told);
        if (!(entry.intrinsic == intrinsic)) {
            entry.intrinsic = intrinsic;
            changed = true;
        }
    }
    std::vector<GtkWidget*> retired = proxies_.retire();
    if (!retired.empty()) changed = true;
    retired_.insert(retired_.end(), retired.begin(), retired.end());
    return changed ? ProxyChange::changed : retaken ? ProxyChange::retaken : ProxyChange::none;
}

// The linear form of `value`, or nothing when a view it names has no frame in the solver.
std::optional<ViewSolver::Linear> ViewSolver::linearOf(const SolverConstraint& value) const {
    return layout::linearOf(value, ui::Size{double(width_), double(height_)},
                            [this](const ui::View& view) { return frameOf(&view); });
}

SimplexSolver::Constraint ViewSolver::add(const ConstraintKey& key, const Linear& linear,
                                          const SolverConstraint& value) {
    const auto id = layout::addTo(solver_, linear);
    if (id && solver_.demoted(id) && conflictsTold_.insert(key).second)
        logCritical("a required layout constraint conflicts with the others (" + describeConstraint(value) +
                    "); it is kept just below required");
    return id;
}

// The constraints the solver found off after it made its tableau again and refined it (rounding
// beyond what it covers): frames that break them are never used silently. Each is named, in the
// order of their names (the same words whatever the order they are kept in), with the count of
// operations that left the tableau unsound so far (one whose prices alone stayed off is said too).
void ViewSolver::tellUnsound() {
    if (solver_.unsound() <= unsoundTold_) return;
    unsoundTold_ = solver_.unsound();
    std::vector<std::string> off;
    for (const auto& [key, installed] : installed_)
        if (solver_.off(installed.id)) off.push_back(describeConstraint(installed.value));
    std::sort(off.begin(), off.end());
    std::string what;
    for (const std::string& one : off) what += (what.empty() ? "" : "; ") + one;
    const std::string times = std::to_string(unsoundTold_) + (unsoundTold_ == 1 ? " time" : " times") + " so far";
    if (off.empty()) {
        logCritical("the layout solver could not make its answer sound, " + times +
                    " (no constraint is off now; frames may not be the best the constraints allow)");
        return;
    }
    logCritical("the layout solver could not make " +
                (off.size() == 1 ? std::string("a constraint") : std::to_string(off.size()) + " constraints") +
                " hold, " + times + " (" + what + "); frames may be off " + (off.size() == 1 ? "it" : "them"));
}

bool ViewSolver::syncConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views) {
    gathered_.clear();
    viewConstraints(
        root, views, rightToLeft_,
        [this](const ui::View& view) {
            auto entry = entries_.find(&view);
            return entry == entries_.end() ? std::nullopt : std::optional<ui::Size>(entry->second.intrinsic);
        },
        gathered_);
    const uint64_t gathering = ++gatherings_;
    // The same value names the same variables while the views it names stayed and so did the size:
    // its linear form is the one installed, and only the constraints whose values changed are
    // mapped. When many views came or went (another screen), every one is mapped again.
    constexpr size_t kFewViews = 64;
    const bool everyForm = sizeChanged_ || cameOrWent_.size() > kFewViews;
    std::sort(cameOrWent_.begin(), cameOrWent_.end());
    auto stayed = [&](const ui::View* view) {
        return !view || !std::binary_search(cameOrWent_.begin(), cameOrWent_.end(), view);
    };
    auto sameForm = [&](const SolverConstraint& value) {
        return !everyForm && stayed(value.target) && stayed(value.source);
    };
    bool changed = false;
    size_t kept = 0;
    wanted_.clear();
    std::multimap<Linear, Installed> stale;  // going out (allocates only when some do)
    // A constraint that stays keeps its place; one whose constant alone changed (not required) is
    // changed in place; constraints made again with the same values (a screen that removes and
    // re-adds its views' constraints, or builds views again in place of others, see syncProxies)
    // keep what is installed under their new key; only the rest goes out and comes in.
    for (const auto& [key, value] : gathered_) {
        auto it = installed_.find(key);
        if (it != installed_.end() && it->second.wanted == gathering) continue;  // held twice: the first counts
        if (it != installed_.end() && it->second.value == value && sameForm(value)) {
            it->second.wanted = gathering;
            ++kept;
            continue;
        }
        auto linear = linearOf(value);
        if (!linear) continue;
        if (it == installed_.end()) {
            wanted_.push_back(Wanted{key, value, std::move(*linear)});
            continue;
        }
        Installed& installed = it->second;
        installed.wanted = gathering;
        if (*linear == installed.linear) {
            installed.value = value;
            ++kept;
            continue;
        }
        const bool inPlace = linear->terms == installed.linear.terms && linear->relation == installed.linear.relation &&
                             linear->strength == installed.linear.strength &&
                             linear->strength < SimplexSolver::kRequired && !solver_.demoted(installed.id);
        if (inPlace && solver_.setConstant(installed.id, linear->constant)) {
            installed.value = value;
            installed.linear = std::move(*linear);
            changed = true;
            ++kept;
            continue;
        }
        // Goes out, and its key comes in again with the new form.
        conflictsTold_.erase(key);
        stale.emplace(installed.linear, std::move(installed));
        installed_.erase(it);
        wanted_.push_back(Wanted{key, value, std::move(*linear)});
    }
    sizeChanged_ = false;
    cameOrWent_.clear();
    if (wanted_.empty() && stale.empty() && kept == installed_.size()) return changed;
    for (auto it = installed_.begin(); it != installed_.end();) {
        if (it->second.wanted == gathering) {
            ++it;
            continue;
        }
        conflictsTold_.erase(it->first);
        stale.emplace(it->second.linear, std::move(it->second));
        it = installed_.erase(it);
    }
    // New ones in the order of their keys, as they always came.
    std::stable_sort(wanted_.begin(), wanted_.end(), [](const Wanted& a, const Wanted& b) { return a.key < b.key; });
    wanted_.erase(
        std::unique(wanted_.begin(), wanted_.end(), [](const Wanted& a, const Wanted& b) { return a.key == b.key; }),
        wanted_.end());
    bool added = false;
    for (Wanted& want : wanted_) {
        auto match = stale.find(want.linear);
        if (match == stale.end()) continue;
        Installed& taken = installed_.emplace(want.key, std::move(match->second)).first->second;
        taken.value = want.value;
        taken.wanted = gathering;
        stale.erase(match);
        want.taken = true;
    }
    // Out first, so that a constraint replaced by another never conflicts with it.
    for (auto& [linear, installed] : stale) solver_.remove(installed.id);
    for (Wanted& want : wanted_) {
        if (want.taken) continue;
        added = true;
        if (auto id = add(want.key, want.linear, want.value))
            installed_.emplace(want.key, Installed{want.value, std::move(want.linear), id, gathering});
    }
    return changed || !stale.empty() || added;
}

void ViewSolver::dropRetired() {
    for (GtkWidget* proxy : retired_) {
        if (auto frame = frames_.find(proxy); frame != frames_.end()) {
            for (auto variable : {frame->second.left, frame->second.top, frame->second.width, frame->second.height})
                solver_.removeVariable(variable);
            frames_.erase(frame);
        }
        gtk_widget_unparent(proxy);
    }
    retired_.clear();
}

std::optional<ui::Rect> ViewSolver::solvedFrame(const ui::View* view) const {
    if (!view) return ui::Rect(0, 0, width_, height_);
    const Frame* frame = frameOf(view);
    if (!frame) return std::nullopt;
    return ui::Rect(solver_.value(frame->left), solver_.value(frame->top), solver_.value(frame->width),
                    solver_.value(frame->height));
}

void ViewSolver::place(const std::vector<Ref<ui::View>>& views) {
    for (const auto& view : views)
        if (auto frame = solvedFrame(view.get())) placeProxy(entries_.at(view.get()).proxy, *frame);
    reallocate();
}

void ViewSolver::reallocate() {
    if (width_ < 0) return;
    int minimum = 0, natural = 0;
    gtk_widget_measure(container_, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    gtk_widget_measure(container_, GTK_ORIENTATION_VERTICAL, width_, &minimum, &natural, nullptr, nullptr);
    gtk_widget_allocate(container_, width_, height_, -1, nullptr);
}

bool ViewSolver::writeBack(const ui::View& root, const std::vector<Ref<ui::View>>& views) {
    bool changed = false;
    for (const auto& view : views) {
        const bool byFrame = placedByFrame(*view);
        const ui::View* parent = view->superview() == &root ? nullptr : view->superview();
        const auto mine = solvedFrame(view.get()), super = solvedFrame(parent);
        if (!mine || !super) continue;
        // Each edge to the nearest point, so views that share an edge keep sharing it.
        auto point = [](double value) { return std::round(value) + 0.0; };  // never -0
        const double left = point(mine->minX()) - point(super->minX());
        const double top = point(mine->minY()) - point(super->minY());
        const ui::Rect frame(left, top, point(mine->minX() + mine->width()) - point(mine->minX()),
                             point(mine->minY() + mine->height()) - point(mine->minY()));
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
    if (units(size.width) != width_ || units(size.height) != height_) {
        width_ = units(size.width);
        height_ = units(size.height);
        solveNeeded_ = true;
        sizeChanged_ = true;  // the window's edges are constants of the linear forms
    }
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        views.clear();
        collect(root, views);
        const ProxyChange proxies = syncProxies(views);
        const bool constraints = syncConstraints(root, views);
        dropRetired();
        // An optimization the solver cut short leaves frames off the best ones: never used silently.
        if (solver_.exhausted() > exhaustedTold_) {
            logCritical("the layout solver cut an optimization short (" + std::to_string(solver_.exhausted()) +
                        " so far); frames may be off the best solution");
            exhaustedTold_ = solver_.exhausted();
        }
        tellUnsound();
        if (proxies == ProxyChange::changed || constraints) solveNeeded_ = true;
        const bool solving = solveNeeded_;
        if (solving) {
            solveNeeded_ = false;
            ++solves_;
            place(views);
        }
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
