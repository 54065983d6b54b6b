#include "tests/support/display/ToolkitSolve.h"

#include <gtk/gtk.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "platform/display/ViewConstraints.h"
#include "platform/display/ViewKind.h"
#include "platform/display/ViewKindDescription.h"
#include "platform/display/ViewSolver.h"

namespace vemo::test {

namespace {

using plat::display::SolverAttribute;
using plat::display::SolverConstraint;

// The toolkit hands out whole units: solving in eighths of a point keeps rounding small.
constexpr double kScale = 8;

G_DECLARE_FINAL_TYPE(VemoCheckProxy, vemo_check_proxy, VEMO, CHECK_PROXY, GtkWidget)
struct _VemoCheckProxy {
    GtkWidget parent;
    int natural[2];  // width, height, in eighths
};
G_DEFINE_FINAL_TYPE(VemoCheckProxy, vemo_check_proxy, GTK_TYPE_WIDGET)

void checkProxyMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural,
                       int* minimumBaseline, int* naturalBaseline) {
    *minimum = 0;
    *natural = VEMO_CHECK_PROXY(widget)->natural[orientation == GTK_ORIENTATION_HORIZONTAL ? 0 : 1];
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}
void checkProxyDispose(GObject* object) {
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object))) gtk_widget_unparent(child);
    G_OBJECT_CLASS(vemo_check_proxy_parent_class)->dispose(object);
}
void vemo_check_proxy_class_init(VemoCheckProxyClass* klass) {
    GTK_WIDGET_CLASS(klass)->measure = checkProxyMeasure;
    G_OBJECT_CLASS(klass)->dispose = checkProxyDispose;
}
void vemo_check_proxy_init(VemoCheckProxy* proxy) { proxy->natural[0] = proxy->natural[1] = 0; }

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

GtkConstraintRelation toGtk(plat::ui::Relation relation) {
    switch (relation) {
    case plat::ui::Relation::lessThanOrEqual: return GTK_CONSTRAINT_RELATION_LE;
    case plat::ui::Relation::equal: return GTK_CONSTRAINT_RELATION_EQ;
    case plat::ui::Relation::greaterThanOrEqual: return GTK_CONSTRAINT_RELATION_GE;
    }
    return GTK_CONSTRAINT_RELATION_EQ;
}

double valueOf(const plat::ui::Rect& r, SolverAttribute attribute) {
    switch (attribute) {
    case SolverAttribute::left: return r.minX();
    case SolverAttribute::right: return r.minX() + r.width();
    case SolverAttribute::top: return r.minY();
    case SolverAttribute::bottom: return r.minY() + r.height();
    case SolverAttribute::width: return r.width();
    case SolverAttribute::height: return r.height();
    case SolverAttribute::centerX: return r.minX() + r.width() / 2;
    case SolverAttribute::centerY: return r.minY() + r.height() / 2;
    case SolverAttribute::none: return 0;
    }
    return 0;
}

std::string describe(const SolverConstraint& c, const plat::ui::View* target) {
    std::ostringstream out;
    out << (target ? typeid(*target).name() : "window") << " attr " << int(c.targetAttribute) << " rel "
        << int(c.relation) << " source attr " << int(c.sourceAttribute) << " x" << c.multiplier << " + " << c.constant
        << " @" << c.priority;
    return out.str();
}

// `view`'s frame in the window's space as the display wrote it (scroll offsets left out, as the
// solver leaves them out).
plat::ui::Rect inWindow(const plat::ui::View& view, const plat::ui::View& root) {
    plat::ui::Rect frame = view.frame();
    for (const plat::ui::View* up = view.superview(); up && up != &root; up = up->superview()) {
        frame.origin.x += up->frame().origin.x;
        frame.origin.y += up->frame().origin.y;
    }
    return frame;
}

}  // namespace

ToolkitComparison compareWithToolkit(plat::ui::View& root, plat::ui::Size size, bool rightToLeft, double tolerance) {
    using namespace plat::display;
    ToolkitComparison result;
    std::vector<plat::Ref<plat::ui::View>> views;
    ViewSolver::collect(root, views);
    GtkWidget* window = gtk_window_new();
    std::map<const plat::ui::View*, plat::ui::Size> intrinsic;
    for (const auto& view : views) intrinsic[view.get()] = describe(kindOf(*view)).measure(*view, window);
    const auto constraints = viewConstraints(root, views, rightToLeft, [&](const plat::ui::View& view) {
        auto found = intrinsic.find(&view);
        return found == intrinsic.end() ? std::nullopt : std::optional<plat::ui::Size>(found->second);
    });
    GtkWidget* container = GTK_WIDGET(g_object_new(vemo_check_proxy_get_type(), nullptr));
    GtkLayoutManager* layout = gtk_constraint_layout_new();
    gtk_widget_set_layout_manager(container, layout);
    gtk_window_set_child(GTK_WINDOW(window), container);
    std::map<const plat::ui::View*, GtkWidget*> proxies;
    for (const auto& view : views) {
        GtkWidget* proxy = GTK_WIDGET(g_object_new(vemo_check_proxy_get_type(), nullptr));
        gtk_widget_set_parent(proxy, container);
        proxies[view.get()] = proxy;
    }
    auto proxyOf = [&](const plat::ui::View* view) -> GtkWidget* {
        auto found = proxies.find(view);
        return found == proxies.end() ? nullptr : found->second;
    };
    for (const auto& [key, c] : constraints) {
        // The size floor and natural wish are the toolkit's own, from each proxy's measure.
        if (key.second >= kSizeKeys && key.second < kSizeKeys + 4) {
            if (key.second % 2 == 1)
                VEMO_CHECK_PROXY(proxyOf(c.target))->natural[key.second == kSizeKeys + 1 ? 0 : 1] =
                    int(std::lround(c.constant * kScale));
            continue;
        }
        GtkWidget* target = proxyOf(c.target);
        GtkWidget* source = proxyOf(c.source);
        if (!target || (c.source && !source)) continue;
        const int strength = int(strengthFor(c.priority));
        GtkConstraint* made =
            c.sourceAttribute == SolverAttribute::none
                ? gtk_constraint_new_constant(GTK_CONSTRAINT_TARGET(target), toGtk(c.targetAttribute),
                                              toGtk(c.relation), c.constant * kScale, strength)
                : gtk_constraint_new(GTK_CONSTRAINT_TARGET(target), toGtk(c.targetAttribute), toGtk(c.relation),
                                     source ? GTK_CONSTRAINT_TARGET(source) : nullptr, toGtk(c.sourceAttribute),
                                     c.multiplier, c.constant * kScale, strength);
        gtk_constraint_layout_add_constraint(GTK_CONSTRAINT_LAYOUT(layout), made);
        ++result.constraints;
    }
    const int width = int(std::lround(size.width)) * int(kScale), height = int(std::lround(size.height)) * int(kScale);
    int minimum = 0, natural = 0;
    gtk_widget_measure(container, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    gtk_widget_measure(container, GTK_ORIENTATION_VERTICAL, width, &minimum, &natural, nullptr, nullptr);
    gtk_widget_allocate(container, width, height, -1, nullptr);
    std::map<const plat::ui::View*, plat::ui::Rect> solved;
    for (const auto& [view, proxy] : proxies) {
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(proxy, container, &bounds)) continue;
        solved[view] = plat::ui::Rect(bounds.origin.x / kScale, bounds.origin.y / kScale, bounds.size.width / kScale,
                                      bounds.size.height / kScale);
    }
    const plat::ui::Rect whole(0, 0, size.width, size.height);
    auto rectOf = [&](const plat::ui::View* view) -> std::optional<plat::ui::Rect> {
        if (!view) return whole;
        auto found = solved.find(view);
        return found == solved.end() ? std::nullopt : std::optional(found->second);
    };
    for (const auto& [key, c] : constraints) {
        if (c.priority < 1000) continue;
        const auto target = rectOf(c.target), source = rectOf(c.source);
        if (!target || !source) continue;
        const double over =
            valueOf(*target, c.targetAttribute) -
            (c.constant +
             (c.sourceAttribute == SolverAttribute::none ? 0 : c.multiplier * valueOf(*source, c.sourceAttribute)));
        const bool kept = c.relation == plat::ui::Relation::equal             ? std::fabs(over) <= 1
                          : c.relation == plat::ui::Relation::lessThanOrEqual ? over <= 1
                                                                              : over >= -1;
        if (!kept) result.broken.push_back(describe(c, c.target));
    }
    result.sound = result.broken.empty();
    // The weighted error of each solution: Σ strength × how far each constraint is broken.
    auto errorOf = [&](const std::function<std::optional<plat::ui::Rect>(const plat::ui::View*)>& rect) {
        double total = 0;
        for (const auto& [key, c] : constraints) {
            if (c.priority >= 1000) continue;
            const auto target = rect(c.target), source = rect(c.source);
            if (!target || !source) continue;
            const double over =
                valueOf(*target, c.targetAttribute) -
                (c.constant +
                 (c.sourceAttribute == SolverAttribute::none ? 0 : c.multiplier * valueOf(*source, c.sourceAttribute)));
            const double broken = c.relation == plat::ui::Relation::equal             ? std::fabs(over)
                                  : c.relation == plat::ui::Relation::lessThanOrEqual ? std::max(0.0, over)
                                                                                      : std::max(0.0, -over);
            total += double(strengthFor(c.priority)) * broken;
        }
        return total;
    };
    result.toolkitError = errorOf(rectOf);
    result.ownError = errorOf([&](const plat::ui::View* view) -> std::optional<plat::ui::Rect> {
        if (!view) return whole;
        return inWindow(*view, root);
    });
    if (result.sound) {
        for (const auto& view : views) {
            if (view->isHidden()) continue;
            const auto theirs = rectOf(view.get());
            if (!theirs) continue;
            const plat::ui::Rect ours = inWindow(*view, root);
            ++result.views;
            const double gap =
                std::max({std::fabs(ours.minX() - theirs->minX()), std::fabs(ours.minY() - theirs->minY()),
                          std::fabs(ours.maxX() - theirs->maxX()), std::fabs(ours.maxY() - theirs->maxY())});
            result.largest = std::max(result.largest, gap);
            if (gap > tolerance) {
                std::ostringstream out;
                out << typeid(*view).name() << " '" << view->accessibilityIdentifier() << "' ours (" << ours.minX()
                    << ", " << ours.minY() << ", " << ours.width() << ", " << ours.height() << ") toolkit's ("
                    << theirs->minX() << ", " << theirs->minY() << ", " << theirs->width() << ", " << theirs->height()
                    << ")";
                result.differences.push_back(out.str());
            }
        }
    }
    gtk_window_destroy(GTK_WINDOW(window));
    return result;
}

}  // namespace vemo::test
