/*
 * Builds one table, indexed by view kind, of plain function pointers through which callers
 * measure, speak, digest and paint a view without knowing its class. Most drawing entries come
 * from one template that casts the view, makes the kind's drawing value afresh and forwards to it,
 * so nothing is kept between calls. Kinds without a row of their own share a plain entry that
 * draws only a native widget, if the view has one.
 */
#include "platform/display/ViewKindDescription.h"

#include <array>

#include "platform/display/ActivityIndicatorDrawing.h"
#include "platform/display/ButtonDrawing.h"
#include "platform/display/ImageDrawing.h"
#include "platform/display/LabelDrawing.h"
#include "platform/display/NativeChildren.h"
#include "platform/display/Pen.h"
#include "platform/display/ScrollDrawing.h"
#include "platform/display/SwitchDrawing.h"
#include "platform/display/TextFieldDrawing.h"
#include "platform/display/ToolbarDrawing.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace plat::display {

namespace {

using Kind = ViewKindDescription;

std::string nothingSpoken(const ui::View&) { return {}; }
// Leaves the digest untouched; the false result is what tells the caller to measure again each
// time instead of comparing keys.
bool notKept(const ui::View&, Digest&) { return false; }
ui::Size ownSize(const ui::View& view, GtkWidget*) { return view.intrinsicContentSize(); }
void nothingDrawn(const ui::View&, Digest&) {}
// A view of no drawing kind draws the toolkit widget it brings, if any (a web view's page).
void paintNative(ui::View& view, const graphene_rect_t&, Pen& pen, GtkSnapshot* snapshot) {
    // Without this check every plain view, such as a mere container, would ask the pen for a child
    // it does not have.
    if (NativeChildren::widgetOf(view)) pen.child(view, snapshot);
}

// A kind whose size is a standard one.
template <const ui::Size& size> ui::Size standardSize(const ui::View&, GtkWidget*) { return size; }

// A kind described by a drawing value `D` made from a `V`: its members read as the table says.
template <class D, class V> struct Drawn {
    // The cast is unchecked: a row may use a Drawn type only if every view of that kind is a `V`.
    // Member functions of a class template are instantiated only when used, so `D` needs just the
    // functions its row names; ToolbarDrawing, for one, has neither `measure` nor
    // `digestMeasured`.
    static D of(const ui::View& view) { return D::of(static_cast<const V&>(view)); }
    static bool key(const ui::View& view, Digest& key) {
        of(view).digestMeasured(key);
        return true;
    }
    static ui::Size measure(const ui::View& view, GtkWidget* host) { return of(view).measure(host); }
    static void digest(const ui::View& view, Digest& digest) { of(view).digestDrawn(digest); }
    // Two forms of paint, because some drawings need the pen and others only the snapshot; the row
    // picks the one that fits the signature of `D::paint`.
    static void paintWithPen(ui::View& view, const graphene_rect_t& rect, Pen& pen, GtkSnapshot* snapshot) {
        of(view).paint(pen, rect, snapshot);
    }
    static void paint(ui::View& view, const graphene_rect_t& rect, Pen&, GtkSnapshot* snapshot) {
        of(view).paint(rect, snapshot);
    }
};

using LabelKind = Drawn<LabelDrawing, ui::Label>;
using ButtonKind = Drawn<ButtonDrawing, ui::Button>;
using FieldKind = Drawn<TextFieldDrawing, ui::TextField>;
using SwitchKind = Drawn<SwitchDrawing, ui::Switch>;
using ImageKind = Drawn<ImageDrawing, ui::ImageView>;
using SpinnerKind = Drawn<ActivityIndicatorDrawing, ui::ActivityIndicator>;
using ToolbarKind = Drawn<ToolbarDrawing, ui::Toolbar>;
using ScrollKind = Drawn<ScrollDrawing, ui::ScrollView>;

// The order matters: the field's own drawing goes into the snapshot first, so the widget's text
// lands on top of it.
void paintField(ui::View& view, const graphene_rect_t& rect, Pen& pen, GtkSnapshot* snapshot) {
    FieldKind::of(view).paint(rect, snapshot);
    pen.child(view, snapshot);  // its text: the toolkit widget's
}
void paintScrollOver(const ui::View& view, const graphene_rect_t& rect, GtkSnapshot* snapshot) {
    ScrollKind::of(view).paintOver(rect, snapshot);
}

// The base entry for kinds that draw nothing themselves; only the role varies, as for a table's
// cell.
Kind plain(GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION) {
    return {role, nothingSpoken, notKept, ownSize, nothingDrawn, paintNative, nullptr, false};
}

// The array's size assumes `stack` is the last enumerator: a kind added after it would index past
// the end unless the size follows.
std::array<Kind, size_t(layout::ViewKind::stack) + 1> makeTable() {
    std::array<Kind, size_t(layout::ViewKind::stack) + 1> table;
    // Filled before the rows are set, so a kind not named below still has callable functions
    // instead of null ones.
    table.fill(plain());
    auto at = [&table](layout::ViewKind kind) -> Kind& { return table[size_t(kind)]; };
    at(layout::ViewKind::label) = {
        GTK_ACCESSIBLE_ROLE_LABEL,
        [](const ui::View& view) { return static_cast<const ui::Label&>(view).text().value_or(""); },
        LabelKind::key,
        LabelKind::measure,
        LabelKind::digest,
        LabelKind::paintWithPen,
        nullptr,
        false};
    at(layout::ViewKind::button) = {
        GTK_ACCESSIBLE_ROLE_BUTTON,
        [](const ui::View& view) { return static_cast<const ui::Button&>(view).currentTitle().value_or(""); },
        ButtonKind::key,
        ButtonKind::measure,
        ButtonKind::digest,
        ButtonKind::paintWithPen,
        nullptr,
        false};
    // The spoken text is the placeholder, not what has been typed into the field.
    at(layout::ViewKind::textField) = {
        GTK_ACCESSIBLE_ROLE_TEXT_BOX,
        [](const ui::View& view) { return static_cast<const ui::TextField&>(view).placeholder().value_or(""); },
        FieldKind::key,
        FieldKind::measure,
        FieldKind::digest,
        paintField,
        nullptr,
        false};
    // The size is the same for every switch, so a key would save nothing.
    at(layout::ViewKind::switchControl) = {
        GTK_ACCESSIBLE_ROLE_SWITCH, nothingSpoken,     notKept, standardSize<layout::metrics::kSwitchSize>,
        SwitchKind::digest,         SwitchKind::paint, nullptr, false};
    at(layout::ViewKind::image) = {GTK_ACCESSIBLE_ROLE_IMG, nothingSpoken,           notKept, ownSize,
                                   ImageKind::digest,       ImageKind::paintWithPen, nullptr, false};
    at(layout::ViewKind::activityIndicator) = {GTK_ACCESSIBLE_ROLE_PROGRESS_BAR,
                                               nothingSpoken,
                                               notKept,
                                               standardSize<layout::metrics::kActivityIndicatorSize>,
                                               SpinnerKind::digest,
                                               SpinnerKind::paint,
                                               nullptr,
                                               false};
    at(layout::ViewKind::toolbar) = {GTK_ACCESSIBLE_ROLE_TOOLBAR, nothingSpoken, notKept, ownSize, ToolbarKind::digest,
                                     ToolbarKind::paintWithPen,   nullptr,       false};
    // A scroll view always shows its content within its bounds.
    at(layout::ViewKind::scroll) = {GTK_ACCESSIBLE_ROLE_PRESENTATION,
                                    nothingSpoken,
                                    notKept,
                                    ownSize,
                                    ScrollKind::digest,
                                    ScrollKind::paint,
                                    paintScrollOver,
                                    true};
    // Copies the finished scroll row, so it has to come after it; a later change to the scroll row
    // carries over to tables, apart from the role.
    at(layout::ViewKind::table) = at(layout::ViewKind::scroll);
    at(layout::ViewKind::table).role = GTK_ACCESSIBLE_ROLE_LIST;
    at(layout::ViewKind::cell) = plain(GTK_ACCESSIBLE_ROLE_LIST_ITEM);
    return table;
}

}  // namespace

// The reference stays valid for the life of the program, so callers may hold it. The index is not
// checked: `kind` must be a real enumerator.
const ViewKindDescription& describe(layout::ViewKind kind) {
    static const auto table = makeTable();  // a constant, built once
    return table[size_t(kind)];
}

}  // namespace plat::display
