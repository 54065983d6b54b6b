#include "platform/display/ViewSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "platform/display/LabelDrawing.h"
#include "platform/display/StackArrangement.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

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
    auto* stack = dynamic_cast<const ui::StackView*>(view.superview());
    if (!stack) return false;
    for (const auto& arranged : stack->arrangedSubviews())
        if (arranged.get() == &view) return true;
    return false;
}

// A cell's content view follows the cell's bounds (the platform resizes it with the cell).
const ui::TableViewCell* cellOfContent(const ui::View& view) {
    auto* cell = dynamic_cast<const ui::TableViewCell*>(view.superview());
    if (!cell || &const_cast<ui::TableViewCell*>(cell)->contentView() != &view) return nullptr;
    return cell;
}

// A cell's own text label left without a frame: the platform places it in the content view.
const ui::TableViewCell* cellOfLabel(const ui::View& view) {
    const ui::View* content = view.superview();
    auto* cell = content ? dynamic_cast<const ui::TableViewCell*>(content->superview()) : nullptr;
    if (!cell || &const_cast<ui::TableViewCell*>(cell)->textLabel() != &view) return nullptr;
    return view.frame().size == ui::Size{0, 0} || view.frame().size == content->frame().size ? cell : nullptr;
}

// A cell's own image view holding an image and left without a frame: the platform places it at
// the content view's leading edge, centred, at the image's size.
const ui::TableViewCell* cellOfImage(const ui::View& view) {
    const ui::View* content = view.superview();
    auto* cell = content ? dynamic_cast<const ui::TableViewCell*>(content->superview()) : nullptr;
    if (!cell || &const_cast<ui::TableViewCell*>(cell)->imageView() != &view) return nullptr;
    const auto* image = dynamic_cast<const ui::ImageView*>(&view);
    return image->image() && view.frame().size == ui::Size{0, 0} ? cell : nullptr;
}

// A plain cell's margin: its image and its text start this far in, its text ends this far before
// the right edge.
constexpr double kCellInset = 15;

// Where a plain cell's text label starts in its content view: after the cell's image, when it
// shows one.
double cellLabelInset(const ui::TableViewCell& cell) {
    const auto& image = const_cast<ui::TableViewCell&>(cell).imageView().image();
    return image ? kCellInset + image->size().width + kCellInset : kCellInset;
}

bool placedByFrame(const ui::View& view) {
    return view.translatesAutoresizingMaskIntoConstraints() && !isArranged(view) && !cellOfContent(view) &&
           !cellOfLabel(view) && !cellOfImage(view);
}

// The view's role in the accessibility tree; views that only group others are left out of it
// (presentation) unless they carry an identifier or a label.
GtkAccessibleRole accessibleRole(const ui::View& view) {
    if (dynamic_cast<const ui::TextField*>(&view)) return GTK_ACCESSIBLE_ROLE_TEXT_BOX;
    if (dynamic_cast<const ui::Button*>(&view)) return GTK_ACCESSIBLE_ROLE_BUTTON;
    if (dynamic_cast<const ui::Switch*>(&view)) return GTK_ACCESSIBLE_ROLE_SWITCH;
    if (dynamic_cast<const ui::Label*>(&view)) return GTK_ACCESSIBLE_ROLE_LABEL;
    if (dynamic_cast<const ui::ImageView*>(&view)) return GTK_ACCESSIBLE_ROLE_IMG;
    if (dynamic_cast<const ui::ActivityIndicator*>(&view)) return GTK_ACCESSIBLE_ROLE_PROGRESS_BAR;
    if (dynamic_cast<const ui::TableView*>(&view)) return GTK_ACCESSIBLE_ROLE_LIST;
    if (dynamic_cast<const ui::TableViewCell*>(&view)) return GTK_ACCESSIBLE_ROLE_LIST_ITEM;
    if (dynamic_cast<const ui::Toolbar*>(&view)) return GTK_ACCESSIBLE_ROLE_TOOLBAR;
    if (!view.accessibilityIdentifier().empty() || view.accessibilityLabel()) return GTK_ACCESSIBLE_ROLE_GROUP;
    return GTK_ACCESSIBLE_ROLE_PRESENTATION;
}

// What a screen reader says for the view: its accessibility label, else its text or title, else a
// field's placeholder.
std::string accessibleLabel(const ui::View& view) {
    if (auto label = view.accessibilityLabel()) return *label;
    if (auto* text = dynamic_cast<const ui::Label*>(&view)) return text->text().value_or("");
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle().value_or("");
    if (auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->placeholder().value_or("");
    return {};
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

ViewSolver::ViewSolver(GtkWidget* host, bool rightToLeft) : host_(host), rightToLeft_(rightToLeft) {
    container_ = newProxy(nullptr);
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

bool ViewSolver::inUse(const GtkWidget* proxy) const {
    return std::none_of(spareProxies_.begin(), spareProxies_.end(),
                        [proxy](const Spare& spare) { return spare.proxy == proxy; });
}

ViewSolver::Spare ViewSolver::takeProxy(GtkAccessibleRole role, size_t order) {
    // The spare of this role whose view stood nearest in the tree's order, among those given back
    // in this update first: a subtree built again takes back the proxies of the one it replaces,
    // view by view.
    auto best = spareProxies_.end();
    size_t distance = SIZE_MAX;
    for (auto spare = spareProxies_.begin(); spare != spareProxies_.end(); ++spare) {
        if (spare->role != role) continue;
        const size_t d = spare->order > order ? spare->order - order : order - spare->order;
        const bool better =
            best == spareProxies_.end() || spare->shown > best->shown || (spare->shown == best->shown && d < distance);
        if (better) {
            best = spare;
            distance = d;
        }
    }
    if (best != spareProxies_.end()) {
        Spare taken = std::move(*best);
        spareProxies_.erase(best);
        if (!taken.shown) gtk_widget_set_visible(taken.proxy, TRUE);
        return taken;
    }
    GtkWidget* proxy = newProxy(nullptr, role);
    gtk_widget_set_parent(proxy, container_);
    return Spare{role, proxy, order, false, {-1, -1}, {}};
}

void ViewSolver::releaseProxy(const Entry& entry) {
    // The entry's size function goes with it; the proxy keeps the size measured last.
    setProxyIntrinsic(entry.proxy, nullptr);
    spareProxies_.push_back(Spare{entry.role, entry.proxy, entry.order, true, entry.intrinsic, entry.told});
}

bool ViewSolver::retireSpares() {
    // Those no view took back: told what a new proxy tells the accessibility tree, hidden until
    // the next view takes them.
    bool retired = false;
    for (Spare& spare : spareProxies_) {
        if (!spare.shown) continue;
        setProxyIdentifier(spare.proxy, "");
        gtk_accessible_update_property(GTK_ACCESSIBLE(spare.proxy), GTK_ACCESSIBLE_PROPERTY_LABEL, "", -1);
        gtk_accessible_update_state(GTK_ACCESSIBLE(spare.proxy), GTK_ACCESSIBLE_STATE_HIDDEN, FALSE,
                                    GTK_ACCESSIBLE_STATE_DISABLED, FALSE, -1);
        gtk_widget_set_visible(spare.proxy, FALSE);
        spare.shown = false;
        spare.intrinsic = {-1, -1};
        spare.told = {};
        retired = true;
    }
    return retired;
}

void ViewSolver::collect(ui::View& view, std::vector<Ref<ui::View>>& out) {
    for (const auto& sub : view.subviews()) {
        out.push_back(sub);
        collect(*sub, out);
    }
}

// What a text view's intrinsic size depends on, or "" for a view measured without Pango: the size
// is measured again only when this changes (a layout pass per label and sync cost more than the
// rest of the sync).
static std::string measureKey(const ui::View& view) {
    std::string key;
    auto addFont = [&key](const ui::Font& font) {
        key += font.name;
        key += '\x1f';
        key += std::to_string(font.pointSize);
        key += '\x1f';
    };
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        Digest digest;
        LabelDrawing::of(*label).digestMeasured(digest);
        key = "L" + std::to_string(digest.h);
    } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        key = "B";
        addFont(const_cast<ui::Button*>(button)->titleLabel().effectiveFont());
        if (auto image = button->currentImage())
            key += std::to_string(image->size().width) + 'x' + std::to_string(image->size().height);
        key += '\x1f';
        key += button->currentTitle().value_or("");
    } else if (auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        key = "F";
        addFont(field->font().value_or(ui::Font::system(17)));
        key += std::to_string(int(field->borderStyle())) + '\x1f';
        key += field->placeholder().value_or("");
    }
    return key;
}

ui::Size ViewSolver::measure(ui::View& view) {
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        // A wrapping label measures within its current width (the solver's last answer).
        const LabelDrawing drawing = LabelDrawing::of(*label);
        if (drawing.text.empty()) return {0, 0};
        PangoLayout* layout = makeLayout(host_, drawing.text, drawing.measuredStyle());
        const ui::Size size = layoutSize(layout);
        g_object_unref(layout);
        return {std::ceil(size.width), std::ceil(size.height)};
    }
    if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        ui::Size size{0, 0};
        if (auto title = button->currentTitle(); title && !title->empty()) {
            PangoLayout* layout = makeLayout(host_, *title, labelStyle(button->titleLabel(), -1));
            size = layoutSize(layout);
            g_object_unref(layout);
        }
        if (auto image = button->currentImage()) {
            size.width += image->size().width + (size.width > 0 ? 12 : 0);
            size.height = std::max(size.height, image->size().height);
        }
        return {std::ceil(size.width), std::ceil(size.height)};
    }
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        // Measured by its placeholder, not by what is typed: a key press never changes the
        // layout (nor restarts the solver, see syncConstraints).
        const std::string text = field->placeholder().value_or("");
        TextLayoutStyle style;
        style.font = field->font().value_or(ui::Font::system(17));
        PangoLayout* layout = makeLayout(host_, text.empty() ? std::string(" ") : text, style);
        const ui::Size size = layoutSize(layout);
        g_object_unref(layout);
        const double pad = field->borderStyle() == ui::TextBorderStyle::roundedRect ? 7 : 0;
        return {std::ceil(size.width + 2 * pad), std::ceil(size.height + (pad > 0 ? 13 : 0))};
    }
    if (dynamic_cast<ui::Switch*>(&view)) return {51, 31};
    if (dynamic_cast<ui::ActivityIndicator*>(&view)) return {20, 20};
    return view.intrinsicContentSize();
}

void ViewSolver::syncAccessible(const ui::View& view, Entry& entry) {
    if (entry.told.identifier != view.accessibilityIdentifier()) {
        entry.told.identifier = view.accessibilityIdentifier();
        setProxyIdentifier(entry.proxy, entry.told.identifier);
    }
    std::string label = accessibleLabel(view);
    if (entry.told.label != label) {
        entry.told.label = std::move(label);
        gtk_accessible_update_property(GTK_ACCESSIBLE(entry.proxy), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       entry.told.label.c_str(), -1);
    }
    bool hidden = false;
    for (const ui::View* v = &view; v && !hidden; v = v->superview()) hidden = v->isHidden() || v->alpha() < 0.01;
    if (entry.told.hidden != hidden) {
        entry.told.hidden = hidden;
        gtk_accessible_update_state(GTK_ACCESSIBLE(entry.proxy), GTK_ACCESSIBLE_STATE_HIDDEN, hidden, -1);
    }
    if (auto* control = dynamic_cast<const ui::Control*>(&view);
        control && entry.told.disabled != !control->isEnabled()) {
        entry.told.disabled = !control->isEnabled();
        gtk_accessible_update_state(GTK_ACCESSIBLE(entry.proxy), GTK_ACCESSIBLE_STATE_DISABLED, entry.told.disabled,
                                    -1);
    }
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
            releaseProxy(it->second);
            it = entries_.erase(it);
            continue;
        }
        it->second.order = here->second;
        ++it;
    }
    for (size_t i = 0; i < views.size(); ++i) {
        const Ref<ui::View>& view = views[i];
        auto found = entries_.find(view.get());
        std::string key = measureKey(*view);
        const bool cached = found != entries_.end() && !key.empty() && key == found->second.measureKey;
        const ui::Size intrinsic = cached ? found->second.intrinsic : measure(*view);
        if (found == entries_.end()) {
            Entry& entry = entries_[view.get()];
            entry.view = view;
            entry.intrinsic = intrinsic;
            entry.measureKey = std::move(key);
            Entry* stable = &entry;  // map nodes do not move
            entry.measure = std::make_unique<IntrinsicSize>([stable] {
                const ui::Size size = stable->intrinsic;
                return ui::Size{size.width < 0 ? size.width : size.width * kScale,
                                size.height < 0 ? size.height : size.height * kScale};
            });
            entry.role = accessibleRole(*view);
            entry.order = i;
            Spare taken = takeProxy(entry.role, i);
            entry.proxy = taken.proxy;
            entry.told = std::move(taken.told);
            setProxyIntrinsic(entry.proxy, entry.measure.get());
            syncAccessible(*view, entry);
            if (taken.shown && taken.intrinsic == intrinsic) {
                retaken = true;  // the toolkit's measure of it holds
                continue;
            }
            gtk_widget_queue_resize(entry.proxy);
            changed = true;
            continue;
        }
        Entry& entry = found->second;
        entry.measureKey = std::move(key);
        syncAccessible(*view, entry);
        if (!(entry.intrinsic == intrinsic)) {
            entry.intrinsic = intrinsic;
            gtk_widget_queue_resize(entry.proxy);
            changed = true;
        }
    }
    changed = retireSpares() || changed;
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
        if (const ui::TableViewCell* cell = cellOfLabel(*view)) {
            // A plain cell's text label, inset in its content view as the platform lays it out.
            using A = SolverAttribute;
            const ui::View* content = &const_cast<ui::TableViewCell*>(cell)->contentView();
            int i = 200;
            for (auto [a, inset] : {std::pair{A::left, cellLabelInset(*cell)}, std::pair{A::top, 0.0},
                                    std::pair{A::right, -kCellInset}, std::pair{A::bottom, 0.0}})
                desired.emplace(Key{view.get(), i++},
                                SolverConstraint{view.get(), a, ui::Relation::equal, content, a, 1, inset, 1000});
        } else if (const ui::TableViewCell* holder = cellOfImage(*view)) {
            // A plain cell's image, at its own size (held below) as the platform lays it out.
            using A = SolverAttribute;
            const ui::View* content = &const_cast<ui::TableViewCell*>(holder)->contentView();
            int i = 200;
            for (auto [a, inset] : {std::pair{A::left, kCellInset}, std::pair{A::centerY, 0.0}})
                desired.emplace(Key{view.get(), i++},
                                SolverConstraint{view.get(), a, ui::Relation::equal, content, a, 1, inset, 1000});
        } else if (const ui::TableViewCell* owner = cellOfContent(*view)) {
            using A = SolverAttribute;
            int i = 200;
            for (A a : {A::left, A::top, A::right, A::bottom})
                desired.emplace(Key{view.get(), i++},
                                SolverConstraint{view.get(), a, ui::Relation::equal, owner, a, 1, 0, 1000});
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
        if (auto* stack = dynamic_cast<const ui::StackView*>(view.get())) {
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
    // The toolkit's solver (GTK 4.8) goes wrong when a constraint below required that still acts
    // on a view shown is taken out: later solutions collapse sizes to 0 (and one merely changed in
    // place keeps the old solution where soft constraints tie). Such a change starts a fresh
    // layout with every constraint instead; required ones, and those of views gone (their proxies
    // are spare), are taken out one by one.
    const bool fresh = std::any_of(stale.begin(), stale.end(), [this](const auto& entry) {
        return entry.second.value.priority < 1000 && inUse(entry.second.targetProxy);
    });
    if (fresh) {
        std::vector<std::pair<Key, SolverConstraint>> kept;
        for (auto& [key, installed] : installed_) {
            kept.emplace_back(key, installed.value);
            g_object_unref(installed.constraint);
        }
        for (auto& [order, installed] : stale) g_object_unref(installed.constraint);
        installed_.clear();
        layout_ = gtk_constraint_layout_new();
        gtk_widget_set_layout_manager(container_, layout_);  // the old layout and its constraints go
        for (const auto& [key, value] : kept) install(key, value);
        for (const auto& [key, value] : desired) install(key, value);
        return true;
    }
    for (auto& [order, installed] : stale) removeConstraint(installed.constraint);
    for (const auto& [key, value] : desired) changed = install(key, value) || changed;
    return changed || !stale.empty();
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
        if (solving) solve(size);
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
