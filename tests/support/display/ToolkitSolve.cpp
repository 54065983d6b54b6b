/*
 * Turns a live view tree into a plain constraint set, solves that set with GTK's constraint
 * layout, and scores the answer against the frames the display wrote. A view's number, its place
 * in the collected list, ties everything together: it indexes the set's views, the proxy widgets
 * and the solution's frames, so the tree must stay the same from toolkitSetOf to
 * compareWithSolution. Size wishes travel as the natural sizes of the proxies, and the other
 * constraints go to the layout. Lengths are multiplied by kScale on the way into GTK and divided
 * by it on the way out.
 */
#include "tests/support/display/ToolkitSolve.h"

#include <gtk/gtk.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "platform/display/ViewKindDescription.h"
#include "platform/display/ViewSolver.h"
#include "platform/layout/ViewConstraints.h"
#include "platform/layout/ViewKind.h"
#include "tests/support/display/ConstraintSet.h"
#include "tests/support/display/ToolkitCriticals.h"

namespace vemo::test {

namespace {

using plat::layout::SolverAttribute;
using Entry = ConstraintSet::Constraint;

// The toolkit hands out whole units: solving in eighths of a point keeps rounding small.
constexpr double kScale = 8;

// One widget class serves both as the container that carries the constraint layout and as the
// child placed for each view. The macro also generates the VEMO_CHECK_PROXY cast used below.
G_DECLARE_FINAL_TYPE(VemoCheckProxy, vemo_check_proxy, VEMO, CHECK_PROXY, GtkWidget)
struct _VemoCheckProxy {
    // GObject casts an instance to its parent type by address, so this has to stay the first
    // member.
    GtkWidget parent;
    int natural[2];  // width, height, in eighths
};
// The macro refers to vemo_check_proxy_class_init and vemo_check_proxy_init by name and defines
// the parent class pointer that dispose chains to, so those names cannot change on their own.
G_DEFINE_FINAL_TYPE(VemoCheckProxy, vemo_check_proxy, GTK_TYPE_WIDGET)

void checkProxyMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural,
                       int* minimumBaseline, int* naturalBaseline) {
    *minimum = 0;
    *natural = VEMO_CHECK_PROXY(widget)->natural[orientation == GTK_ORIENTATION_HORIZONTAL ? 0 : 1];
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}
// A GTK 4 widget has to unparent its children before it is finalized. Each unparent takes the
// child off the list, so asking for the first one again ends the loop, and a repeated dispose
// finds none.
void checkProxyDispose(GObject* object) {
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object))) gtk_widget_unparent(child);
    // GtkWidget's own dispose releases the rest, including the layout manager, so the chain up
    // must stay and come last.
    G_OBJECT_CLASS(vemo_check_proxy_parent_class)->dispose(object);
}
void vemo_check_proxy_class_init(VemoCheckProxyClass* klass) {
    // This answers for the view proxies. The container has a layout manager, and GTK then asks
    // that for the size instead.
    GTK_WIDGET_CLASS(klass)->measure = checkProxyMeasure;
    G_OBJECT_CLASS(klass)->dispose = checkProxyDispose;
}
// A proxy whose view has no natural-size entry in the set keeps zero and so asks for no room of
// its own.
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
    // Reached only by a value outside the enumerators above; the switch has no default, so a
    // compiler can point out an enumerator added later.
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

// Reads one attribute off a rectangle, in points. For a rectangle at (10, 20) sized 100 by 40,
// right is 110, bottom 60, centerX 60 and centerY 40.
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

// The number must be kWindow or a valid index into the set's views, as it is not checked. View 0
// of the example in ConstraintSet.h reads "N4plat2ui5LabelE 0 'lblTitle'".
std::string viewName(const ConstraintSet& set, int number) {
    if (number == ConstraintSet::kWindow) return "window";
    const auto& view = set.views[size_t(number)];
    return view.kind + " " + std::to_string(number) + (view.identifier.empty() ? "" : " '" + view.identifier + "'");
}

// Attributes and relations print as their enum numbers, so the text has to be read beside those
// enums.
std::string describe(const ConstraintSet& set, const Entry& c) {
    std::ostringstream out;
    out << viewName(set, c.target) << " attr " << int(c.targetAttribute) << " rel " << int(c.relation)
        << " source attr " << int(c.sourceAttribute) << " x" << c.multiplier << " + " << c.constant << " @"
        << c.priority;
    return out.str();
}

// `view`'s frame in the window's space as the display wrote it (scroll offsets left out, as the
// solver leaves them out).
plat::ui::Rect inWindow(const plat::ui::View& view, const plat::ui::View& root) {
    plat::ui::Rect frame = view.frame();
    // Adds the origin of each ancestor below the root. A view at (10, 5) in a parent at (20, 30)
    // that sits directly in the root ends up at (30, 35).
    for (const plat::ui::View* up = view.superview(); up && up != &root; up = up->superview()) {
        frame.origin.x += up->frame().origin.x;
        frame.origin.y += up->frame().origin.y;
    }
    return frame;
}

// typeid on a reference gives the class of the actual object, in the compiler's own spelling. The
// "?" keeps the kind's column from being empty when the set is written as text.
std::string kindName(const plat::ui::View& view) {
    std::string name = typeid(view).name();
    return name.empty() ? "?" : name;
}
// The set's text form separates fields with spaces and quotes the identifier, so those characters
// become underscores: "pay button" is stored as "pay_button".
std::string identifierOf(const plat::ui::View& view) {
    std::string identifier = view.accessibilityIdentifier();
    for (char& c : identifier)
        if (c == ' ' || c == '\'' || c == '\t' || c == '\n') c = '_';
    return identifier;
}

// How far `c` is from holding (positive: by that much over), with each view's rectangle from `rect`.
using RectOf = std::function<std::optional<plat::ui::Rect>(int)>;
// Subtracts the wanted value from the actual one. With left >= window left + 16 and a view at 12,
// the result is 12 - 16 = -4, four points short. If either rectangle is missing there is no
// answer, and callers skip the constraint.
std::optional<double> overOf(const Entry& c, const RectOf& rect) {
    const auto target = rect(c.target), source = rect(c.source);
    if (!target || !source) return std::nullopt;
    return valueOf(*target, c.targetAttribute) -
           (c.constant +
            (c.sourceAttribute == SolverAttribute::none ? 0 : c.multiplier * valueOf(*source, c.sourceAttribute)));
}

}  // namespace

// Every view is measured once, up front, and the same sizes feed both viewConstraints and the set,
// so the two cannot disagree.
ConstraintSet toolkitSetOf(plat::ui::View& root, plat::ui::Size size, bool rightToLeft) {
    using namespace plat::display;
    using namespace plat::layout;
    std::vector<plat::Ref<plat::ui::View>> views;
    ViewSolver::collect(root, views);
    GtkWidget* window = gtk_window_new();
    std::map<const plat::ui::View*, plat::ui::Size> intrinsic;
    for (const auto& view : views)
        intrinsic[view.get()] = plat::display::describe(kindOf(*view)).measure(*view, window);
    // GTK holds its own reference to a toplevel, so the window must be destroyed explicitly. It
    // was there only to give the measuring a widget to work with.
    gtk_window_destroy(GTK_WINDOW(window));
    const auto constraints = viewConstraints(root, views, rightToLeft, [&](const plat::ui::View& view) {
        auto found = intrinsic.find(&view);
        return found == intrinsic.end() ? std::nullopt : std::optional<plat::ui::Size>(found->second);
    });
    ConstraintSet set;
    set.width = size.width;
    set.height = size.height;
    set.rightToLeft = rightToLeft;
    std::map<const plat::ui::View*, int> numbers;
    for (const auto& view : views) {
        // Taken before the push, so the first view gets 0 and each number equals the index in
        // set.views.
        numbers[view.get()] = int(set.views.size());
        const plat::ui::Size measured = intrinsic[view.get()];
        set.views.push_back({kindName(*view), identifierOf(*view), measured.width, measured.height});
    }
    // A null view stands for the window. A view outside the collected tree has no number, and its
    // constraint is dropped below.
    auto numberOf = [&](const plat::ui::View* view) -> std::optional<int> {
        if (!view) return ConstraintSet::kWindow;
        auto found = numbers.find(view);
        return found == numbers.end() ? std::nullopt : std::optional(found->second);
    };
    for (const auto& [key, c] : constraints) {
        const auto target = numberOf(c.target), source = numberOf(c.source);
        // numberOf would turn a null target into the window, so it is tested separately: the
        // window's edges are given and nothing may constrain them.
        if (!c.target || !target || !source) continue;
        set.constraints.push_back({*target, c.targetAttribute, c.relation, *source, c.sourceAttribute, c.multiplier,
                                   c.constant, c.priority, key.kind == ConstraintKind::size});
    }
    return set;
}

// Builds an unshown window holding one container with a child per view, adds the whole set, then
// measures and allocates the container once and reads the children's places.
ToolkitSolution solveWithToolkit(const ConstraintSet& set) {
    // Opened before the first widget is made and kept until the return, so messages from the
    // building, the solve and the teardown are all recorded.
    std::optional<ToolkitCriticals> solving(std::in_place);
    GtkWidget* window = gtk_window_new();
    GtkWidget* container = GTK_WIDGET(g_object_new(vemo_check_proxy_get_type(), nullptr));
    GtkLayoutManager* layout = gtk_constraint_layout_new();
    // The container takes over the layout manager; the plain pointer stays usable below because
    // the container lives until the window is destroyed.
    gtk_widget_set_layout_manager(container, layout);
    gtk_window_set_child(GTK_WINDOW(window), container);
    std::vector<GtkWidget*> proxies;
    for (size_t i = 0; i < set.views.size(); ++i) {
        proxies.push_back(GTK_WIDGET(g_object_new(vemo_check_proxy_get_type(), nullptr)));
        gtk_widget_set_parent(proxies.back(), container);
    }
    // GtkConstraint takes a null target or source to mean the widget that owns the layout, here
    // the container at the window's size.
    auto proxyOf = [&](int number) { return number == ConstraintSet::kWindow ? nullptr : proxies[size_t(number)]; };
    for (const auto& c : set.constraints) {
        // The size floor and natural wish are the toolkit's own, from each proxy's measure.
        if (c.measure) {
            // Only the equality entry carries the natural size. GTK measures in integers, so a
            // wish of 20.5 becomes 164 and comes back exactly, while 20.3 becomes 162 and comes
            // back as 20.25.
            if (c.relation == plat::ui::Relation::equal)
                VEMO_CHECK_PROXY(proxyOf(c.target))->natural[c.targetAttribute == SolverAttribute::width ? 0 : 1] =
                    int(std::lround(c.constant * kScale));
            continue;
        }
        GtkWidget* target = proxyOf(c.target);
        GtkWidget* source = proxyOf(c.source);
        const int strength = int(plat::layout::strengthFor(c.priority));
        // Only the constant is a length, so it is scaled and the multiplier is not: left >= window
        // left + 16 goes in with 128.
        GtkConstraint* made =
            c.sourceAttribute == SolverAttribute::none
                ? gtk_constraint_new_constant(GTK_CONSTRAINT_TARGET(target), toGtk(c.targetAttribute),
                                              toGtk(c.relation), c.constant * kScale, strength)
                : gtk_constraint_new(GTK_CONSTRAINT_TARGET(target), toGtk(c.targetAttribute), toGtk(c.relation),
                                     source ? GTK_CONSTRAINT_TARGET(source) : nullptr, toGtk(c.sourceAttribute),
                                     c.multiplier, c.constant * kScale, strength);
        // The layout takes ownership of the constraint, so it is not released here.
        gtk_constraint_layout_add_constraint(GTK_CONSTRAINT_LAYOUT(layout), made);
    }
    const int width = int(std::lround(set.width)) * int(kScale), height = int(std::lround(set.height)) * int(kScale);
    int minimum = 0, natural = 0;
    // The results are thrown away. GTK expects a widget to be measured before it is allocated, and
    // a warning about that would be recorded as if the solver had failed.
    gtk_widget_measure(container, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    gtk_widget_measure(container, GTK_ORIENTATION_VERTICAL, width, &minimum, &natural, nullptr, nullptr);
    // Runs the layout at the final size, 3000 by 5336 units for a 375 by 667 window, and places
    // the proxies.
    gtk_widget_allocate(container, width, height, -1, nullptr);
    ToolkitSolution solution;
    for (GtkWidget* proxy : proxies) {
        graphene_rect_t bounds;
        // A proxy without bounds still gets an empty entry, so that the index stays the view's
        // number.
        solution.frames.push_back(
            gtk_widget_compute_bounds(proxy, container, &bounds)
                ? std::optional(plat::ui::Rect(bounds.origin.x / kScale, bounds.origin.y / kScale,
                                               bounds.size.width / kScale, bounds.size.height / kScale))
                : std::nullopt);
    }
    gtk_window_destroy(GTK_WINDOW(window));
    // Copied before the scope ends but after the teardown, so what GTK says while destroying the
    // widgets counts too.
    solution.said = solving->said();
    return solution;
}

ToolkitComparison compareWithSolution(plat::ui::View& root, const ConstraintSet& set, const ToolkitSolution& solution,
                                      double tolerance) {
    using plat::layout::strengthFor;
    ToolkitComparison result;
    std::vector<plat::Ref<plat::ui::View>> views;
    plat::display::ViewSolver::collect(root, views);
    // Entries marked measure are left out because they were never added to the layout as
    // constraints.
    for (const auto& c : set.constraints) result.constraints += c.measure ? 0 : 1;
    const plat::ui::Rect whole(0, 0, set.width, set.height);
    const RectOf theirs = [&](int number) -> std::optional<plat::ui::Rect> {
        if (number == ConstraintSet::kWindow) return whole;
        return size_t(number) < solution.frames.size() ? solution.frames[size_t(number)] : std::nullopt;
    };
    const RectOf ours = [&](int number) -> std::optional<plat::ui::Rect> {
        if (number == ConstraintSet::kWindow) return whole;
        return size_t(number) < views.size() ? std::optional(inWindow(*views[size_t(number)], root)) : std::nullopt;
    };
    for (const auto& c : set.constraints) {
        if (c.priority < 1000) continue;
        const auto over = overOf(c, theirs);
        if (!over) continue;
        // One point of slack absorbs rounding. For left >= 16, a view at 15.5 is off by -0.5 and
        // passes, while one at 14 is off by -2 and is reported.
        const bool kept = c.relation == plat::ui::Relation::equal             ? std::fabs(*over) <= 1
                          : c.relation == plat::ui::Relation::lessThanOrEqual ? *over <= 1
                                                                              : *over >= -1;
        if (!kept) result.broken.push_back(describe(set, c));
    }
    result.sound = result.broken.empty();
    // The weighted error of each solution: Σ strength × how far each constraint is broken.
    auto errorOf = [&](const RectOf& rect) {
        // Measure entries below required count here as well. A wish for width 120 solved at 117
        // adds three times its strength.
        double total = 0;
        for (const auto& c : set.constraints) {
            if (c.priority >= 1000) continue;
            const auto over = overOf(c, rect);
            if (!over) continue;
            const double broken = c.relation == plat::ui::Relation::equal             ? std::fabs(*over)
                                  : c.relation == plat::ui::Relation::lessThanOrEqual ? std::max(0.0, *over)
                                                                                      : std::max(0.0, -*over);
            total += double(strengthFor(c.priority)) * broken;
        }
        return total;
    };
    result.toolkitError = errorOf(theirs);
    result.ownError = errorOf(ours);
    // Both errors are already filled in at this point; the view count, largest gap and differences
    // stay at their defaults.
    if (!result.sound) return result;
    for (size_t i = 0; i < views.size() && i < set.views.size(); ++i) {
        const auto& view = views[i];
        if (view->isHidden()) continue;
        const auto their = theirs(int(i));
        if (!their) continue;
        const plat::ui::Rect our = inWindow(*view, root);
        ++result.views;
        // Compares edges, so an offset and a size difference can add up. Ours from x 10 to 110
        // against theirs from 10.5 to 111.5 gives a gap of 1.5, which is over the default
        // tolerance.
        const double gap = std::max({std::fabs(our.minX() - their->minX()), std::fabs(our.minY() - their->minY()),
                                     std::fabs(our.maxX() - their->maxX()), std::fabs(our.maxY() - their->maxY())});
        result.largest = std::max(result.largest, gap);
        if (gap > tolerance) {
            std::ostringstream out;
            out << typeid(*view).name() << " '" << view->accessibilityIdentifier() << "' ours (" << our.minX() << ", "
                << our.minY() << ", " << our.width() << ", " << our.height() << ") toolkit's (" << their->minX() << ", "
                << their->minY() << ", " << their->width() << ", " << their->height() << ")";
            result.differences.push_back(out.str());
        }
    }
    return result;
}

ToolkitComparison compareWithToolkit(plat::ui::View& root, plat::ui::Size size, bool rightToLeft, double tolerance) {
    const ConstraintSet set = toolkitSetOf(root, size, rightToLeft);
    return compareWithSolution(root, set, solveWithToolkit(set), tolerance);
}

}  // namespace vemo::test
