#pragma once
// The kinds of platform view the display tells apart (internal to the platform). `kindOf` is
// the one place a view's class is looked at: the painter, the solver, the accessibility tree and
// the input router ask for the kind (or `viewAs` for a view of a kind) and find what they do for
// it in the kind's description (ViewKindDescription). A subclass is of its base's kind (an error
// field is a text field). Any thread (reads no state but the view's class).

#include "platform/ui/View.h"

namespace plat::ui {
class ActivityIndicator;
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
class StackView;
class Switch;
class TableView;
class TableViewCell;
class TextField;
class Toolbar;
}  // namespace plat::ui

namespace plat::layout {

enum class ViewKind {
    plain,  // a view drawn by its layer alone (and the views of classes the display does not know)
    label,
    button,
    textField,
    switchControl,
    image,
    activityIndicator,
    scroll,  // a scroll view that is not a table
    table,
    cell,
    toolbar,
    stack,
};

ViewKind kindOf(const ui::View& view);

// Whether views of `kind` are controls (buttons, fields, switches: they can be disabled).
bool isControl(ViewKind kind);

// The kind each class the display knows stands for.
template <class T> struct KindOf;
template <> struct KindOf<ui::Label> {
    static bool of(ViewKind k) { return k == ViewKind::label; }
};
template <> struct KindOf<ui::Button> {
    static bool of(ViewKind k) { return k == ViewKind::button; }
};
template <> struct KindOf<ui::TextField> {
    static bool of(ViewKind k) { return k == ViewKind::textField; }
};
template <> struct KindOf<ui::Switch> {
    static bool of(ViewKind k) { return k == ViewKind::switchControl; }
};
template <> struct KindOf<ui::ImageView> {
    static bool of(ViewKind k) { return k == ViewKind::image; }
};
template <> struct KindOf<ui::ActivityIndicator> {
    static bool of(ViewKind k) { return k == ViewKind::activityIndicator; }
};
template <> struct KindOf<ui::ScrollView> {
    static bool of(ViewKind k) { return k == ViewKind::scroll || k == ViewKind::table; }
};
template <> struct KindOf<ui::TableView> {
    static bool of(ViewKind k) { return k == ViewKind::table; }
};
template <> struct KindOf<ui::TableViewCell> {
    static bool of(ViewKind k) { return k == ViewKind::cell; }
};
template <> struct KindOf<ui::Toolbar> {
    static bool of(ViewKind k) { return k == ViewKind::toolbar; }
};
template <> struct KindOf<ui::StackView> {
    static bool of(ViewKind k) { return k == ViewKind::stack; }
};
template <> struct KindOf<ui::Control> {
    static bool of(ViewKind k) { return isControl(k); }
};

// `view` as a `T` when it is of T's kind, else null (null for a null view).
template <class T> T* viewAs(ui::View* view) {
    return view && KindOf<T>::of(kindOf(*view)) ? static_cast<T*>(view) : nullptr;
}
template <class T> const T* viewAs(const ui::View* view) {
    return view && KindOf<T>::of(kindOf(*view)) ? static_cast<const T*>(view) : nullptr;
}

}  // namespace plat::layout
