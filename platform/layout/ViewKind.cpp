#include "platform/layout/ViewKind.h"

#include <typeinfo>
#include <unordered_map>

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

namespace plat::layout {

namespace {

ViewKind classify(const ui::View& view) {
    // The classes are disjoint but for a table, which is a scroll view: it is asked for first.
    if (dynamic_cast<const ui::Label*>(&view)) return ViewKind::label;
    if (dynamic_cast<const ui::Button*>(&view)) return ViewKind::button;
    if (dynamic_cast<const ui::TextField*>(&view)) return ViewKind::textField;
    if (dynamic_cast<const ui::Switch*>(&view)) return ViewKind::switchControl;
    if (dynamic_cast<const ui::ImageView*>(&view)) return ViewKind::image;
    if (dynamic_cast<const ui::ActivityIndicator*>(&view)) return ViewKind::activityIndicator;
    if (dynamic_cast<const ui::TableView*>(&view)) return ViewKind::table;
    if (dynamic_cast<const ui::ScrollView*>(&view)) return ViewKind::scroll;
    if (dynamic_cast<const ui::TableViewCell*>(&view)) return ViewKind::cell;
    if (dynamic_cast<const ui::Toolbar*>(&view)) return ViewKind::toolbar;
    if (dynamic_cast<const ui::StackView*>(&view)) return ViewKind::stack;
    return ViewKind::plain;
}

}  // namespace

ViewKind kindOf(const ui::View& view) {
    // Asked for each view several times at every update and frame, where the casts above cost more
    // than the rest of an unchanged update: a class is classified once per thread. A class whose
    // type_info two shared objects both hold only takes a second entry.
    thread_local std::unordered_map<const std::type_info*, ViewKind> known;
    const std::type_info* type = &typeid(view);
    if (auto found = known.find(type); found != known.end()) return found->second;
    return known.emplace(type, classify(view)).first->second;
}

bool isControl(ViewKind kind) {
    return kind == ViewKind::button || kind == ViewKind::textField || kind == ViewKind::switchControl;
}

}  // namespace plat::layout
