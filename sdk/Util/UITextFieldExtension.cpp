/*
 * Keeps a weak table of the library's text fields with a role for each, and uses it to decide
 * which edit-menu actions they offer. Adding the bar installs the filter, marks the field and
 * builds two buttons that announce the wanted auto-focus state before they press return or resign
 * the field. The filter looks the role up at each request, so a later marking takes effect at
 * once. The table has no lock, which is why all of this stays on one thread.
 */
#include "sdk/Util/UITextFieldExtension.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace vemo {
namespace {

// A later role never gives way to an earlier one: a sensitive field or the card number stays so.
enum class FieldRole { library, sensitive, cardNumber };

struct Marked {
    plat::Weak<plat::ui::TextField> field;
    FieldRole role;
};

// Keyed by address; an entry counts only while its weak reference still names that same field,
// so a new field at a reused address is not taken for an old one.
std::map<const plat::ui::TextField*, Marked>& marks() {
    static plat::Permanent<std::map<const plat::ui::TextField*, Marked>> table;
    return *table;
}

void mark(const plat::Ref<plat::ui::TextField>& field, FieldRole role) {
    if (!field) return;
    auto& table = marks();
    // Each marking first drops the entries of dead fields, so the table does not keep growing as
    // forms come and go. erase returns the next iterator, which keeps the loop valid.
    for (auto it = table.begin(); it != table.end();) it = it->second.field.expired() ? table.erase(it) : std::next(it);
    auto found = table.find(field.get());
    if (found != table.end() && found->second.field.lock() == field) {
        // Taking the higher role makes the order of marking irrelevant: a sensitive field that
        // later gets the bar is marked library again and stays sensitive.
        found->second.role = std::max(found->second.role, role);
        return;
    }
    table[field.get()] = Marked{field, role};
}

std::optional<FieldRole> roleOf(const plat::ui::TextField& field) {
    auto& table = marks();
    auto found = table.find(&field);
    if (found == table.end()) return std::nullopt;
    auto alive = found->second.field.lock();
    if (!alive || alive.get() != &field) return std::nullopt;
    return found->second.role;
}

void postAutoFocus(plat::ui::TextField& field, bool enabled) {
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidChangeAutoFocusCapabilityRequired, field.ref(),
                                                   autoFocusInfo(enabled));
}

}  // namespace

void addDoneCancelToolbar(const plat::Ref<plat::ui::TextField>& field) {
    if (!field) return;
    installEditMenuFilter();
    markAsLibraryField(field);
    using plat::ui::BarButtonItem;
    using plat::ui::BarButtonItemStyle;
    const double width = plat::ui::Screen::main().bounds().width();
    auto toolbar = plat::ui::Toolbar::make({0, 0, width, 50});
    toolbar->setBarStyle(plat::ui::BarStyle::default_);
    // The field holds the toolbar and the toolbar its buttons, so an action that captured the
    // field strongly would close a ring that keeps them all alive.
    const plat::Weak<plat::ui::TextField> weak = field;
    auto close = BarButtonItem::make(kLangClose(), BarButtonItemStyle::plain, field, [weak](plat::Object*) {
        if (auto target = weak.lock()) onCloseAction(*target);
    });
    auto done = BarButtonItem::make(kLangDone(), BarButtonItemStyle::plain, field, [weak](plat::Object*) {
        if (auto target = weak.lock()) onReturnAction(*target);
    });
    toolbar->setItems({close, BarButtonItem::flexibleSpace(), done});
    toolbar->sizeToFit();
    field->setInputAccessoryView(toolbar);
}

void onReturnAction(plat::ui::TextField& field) {
    postAutoFocus(field, true);
    if (field.delegate())
        field.userPressedReturn();
    else
        field.resignFirstResponder();
}

void onCloseAction(plat::ui::TextField& field) {
    postAutoFocus(field, false);
    field.resignFirstResponder();
}

void markAsLibraryField(const plat::Ref<plat::ui::TextField>& field) { mark(field, FieldRole::library); }
void markAsCardNumberField(const plat::Ref<plat::ui::TextField>& field) { mark(field, FieldRole::cardNumber); }
void markAsSensitiveField(const plat::Ref<plat::ui::TextField>& field) { mark(field, FieldRole::sensitive); }
// Card-number and sensitive fields count too, since a field with any role is the library's.
bool isLibraryField(const plat::ui::TextField& field) { return roleOf(field).has_value(); }
bool isCardNumberField(const plat::ui::TextField& field) { return roleOf(field) == FieldRole::cardNumber; }

std::optional<bool> libraryCanPerformAction(plat::ui::TextField& field, plat::ui::EditAction action) {
    const auto role = roleOf(field);
    if (!role) return std::nullopt;
    const auto& input = field.inputView();
    using plat::ui::EditAction;
    // Comes before the switch because select and select all, allowed to other library fields, are
    // refused here.
    if (input && input->className() == kExpiryDateKeyboardClassName) return action == EditAction::paste;
    switch (action) {
    case EditAction::select:
    case EditAction::selectAll:
    case EditAction::paste: return true;
    case EditAction::cut:
    // Secure entry is read at each request, so a field that switches it off offers copy again,
    // provided its role is plain library.
    case EditAction::copy: return !(field.isSecureTextEntry() || *role != FieldRole::library);
    default: return false;
    }
}

// The hook is set on the class, not on one field, so host application fields reach it too; hence
// the empty answer for unmarked ones.
void installEditMenuFilter() { plat::ui::TextField::setCanPerformActionHook(&libraryCanPerformAction); }

}  // namespace vemo
