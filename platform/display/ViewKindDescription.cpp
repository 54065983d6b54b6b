#include "platform/display/ViewKindDescription.h"

#include <array>

#include "platform/display/ButtonDrawing.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/LabelDrawing.h"
#include "platform/display/TextFieldDrawing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace plat::display {

namespace {

std::string nothingSpoken(const ui::View&) { return {}; }
bool notKept(const ui::View&, Digest&) { return false; }
ui::Size ownSize(const ui::View& view, GtkWidget*) { return view.intrinsicContentSize(); }

// A kind whose size is a standard one.
template <const ui::Size& size> ui::Size standardSize(const ui::View&, GtkWidget*) { return size; }

// A kind described by a drawing value `D` made from a `V`.
template <class D, class V> bool drawingKey(const ui::View& view, Digest& key) {
    D::of(static_cast<const V&>(view)).digestMeasured(key);
    return true;
}
template <class D, class V> ui::Size drawingSize(const ui::View& view, GtkWidget* host) {
    return D::of(static_cast<const V&>(view)).measure(host);
}

ViewKindDescription plain(GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION) {
    return {role, nothingSpoken, notKept, ownSize};
}

std::array<ViewKindDescription, size_t(ViewKind::stack) + 1> makeTable() {
    std::array<ViewKindDescription, size_t(ViewKind::stack) + 1> table;
    table.fill(plain());
    table[size_t(ViewKind::label)] = {
        GTK_ACCESSIBLE_ROLE_LABEL,
        [](const ui::View& view) { return static_cast<const ui::Label&>(view).text().value_or(""); },
        drawingKey<LabelDrawing, ui::Label>, drawingSize<LabelDrawing, ui::Label>};
    table[size_t(ViewKind::button)] = {
        GTK_ACCESSIBLE_ROLE_BUTTON,
        [](const ui::View& view) { return static_cast<const ui::Button&>(view).currentTitle().value_or(""); },
        drawingKey<ButtonDrawing, ui::Button>, drawingSize<ButtonDrawing, ui::Button>};
    table[size_t(ViewKind::textField)] = {
        GTK_ACCESSIBLE_ROLE_TEXT_BOX,
        [](const ui::View& view) { return static_cast<const ui::TextField&>(view).placeholder().value_or(""); },
        drawingKey<TextFieldDrawing, ui::TextField>, drawingSize<TextFieldDrawing, ui::TextField>};
    table[size_t(ViewKind::switchControl)] = {GTK_ACCESSIBLE_ROLE_SWITCH, nothingSpoken, notKept,
                                              standardSize<metrics::kSwitchSize>};
    table[size_t(ViewKind::image)] = plain(GTK_ACCESSIBLE_ROLE_IMG);
    table[size_t(ViewKind::activityIndicator)] = {GTK_ACCESSIBLE_ROLE_PROGRESS_BAR, nothingSpoken, notKept,
                                                  standardSize<metrics::kActivityIndicatorSize>};
    table[size_t(ViewKind::table)] = plain(GTK_ACCESSIBLE_ROLE_LIST);
    table[size_t(ViewKind::cell)] = plain(GTK_ACCESSIBLE_ROLE_LIST_ITEM);
    table[size_t(ViewKind::toolbar)] = plain(GTK_ACCESSIBLE_ROLE_TOOLBAR);
    return table;
}

}  // namespace

const ViewKindDescription& describe(ViewKind kind) {
    static const auto table = makeTable();  // a constant, built once
    return table[size_t(kind)];
}

}  // namespace plat::display
