#pragma once
// The Close/Done bar above the keyboard of the library's text fields, and the edit-menu filter of
// the library's fields.
//
// Bar: `addDoneCancelToolbar(field)` installs a toolbar (screen width × 50, then sized to fit)
// holding Close (leading), a flexible space and Done (trailing) as the field's input accessory
// view, replacing any earlier one, and marks the field as one of the library's. Done posts
// DidChangeAutoFocusCapabilityRequired {kIsAutoFocusEnabled: true} with the field as object and
// then presses the field's return (its delegate's textFieldShouldReturn, which decides how the
// field is left: a renderer resigns it, the card number first checks its number), or resigns a
// field without a delegate; Close posts false and resigns the field. Neither carries kActiveField,
// so the form screen's active field is cleared too.
//
// Edit menu: the filter answers only for the library's own fields (those given the bar, or marked
// below); the host application's fields keep the platform's own answer.
//   - a field whose input view is the expiry-date month/year picker: paste only (a pasted date is
//     read as typing its characters would be; the field shows a date, never a text to select);
//   - a secure-entry field, the card-number field or a field the payment description marks
//     sensitive: select, select all and paste only (the number, the security code and the
//     sensitive values are never copied or cut out of the form; the display then keeps their text
//     out of the primary selection and out of drags too);
//   - any other library field: select, select all, cut, copy and paste;
//   - every other action: refused.
// The filter is installed by `installEditMenuFilter()`, which the bar and the library's view set-up
// call (installing again is harmless).
// Main thread only. Fields are tracked weakly: marking keeps no field alive.

#include "platform/foundation/Object.h"
#include "platform/ui/TextInput.h"

#include <optional>

namespace plat::ui {
class TextField;
}

namespace vemo {

// The class name of the expiry-date picker; a field whose input view has this class offers paste
// alone.
inline constexpr char kExpiryDateKeyboardClassName[] = "ExpiryDateKeyboard";

void addDoneCancelToolbar(const plat::Ref<plat::ui::TextField>& field);
// The bar's two actions (also callable directly).
void onReturnAction(plat::ui::TextField& field);
void onCloseAction(plat::ui::TextField& field);

// Marks a field as the library's own (the bar does this).
void markAsLibraryField(const plat::Ref<plat::ui::TextField>& field);
// Marks the card-number field (also a library field): copy and cut refused.
void markAsCardNumberField(const plat::Ref<plat::ui::TextField>& field);
// Marks a field whose value the payment description calls sensitive (also a library field): copy
// and cut refused.
void markAsSensitiveField(const plat::Ref<plat::ui::TextField>& field);
bool isLibraryField(const plat::ui::TextField& field);
bool isCardNumberField(const plat::ui::TextField& field);

// The filter's answer for a field: nothing for a field that is not the library's.
std::optional<bool> libraryCanPerformAction(plat::ui::TextField& field, plat::ui::EditAction action);
void installEditMenuFilter();

}  // namespace vemo
