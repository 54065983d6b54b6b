#pragma once
// What the payment form and its generators know of a field renderer: the DNA field it shows, the
// view to place, whether its value is currently valid, how to reset it after a failed payment,
// and its label. Renderers are objects held by reference (`plat::Ref`) in the screen's list.
//  - `getLabel()` is the localized text of "kLangField_" + field name + "_Key", looked up anew at
//    every call (a field name without a text gives the key itself); renderers do not replace it;
//  - `getField()` may be null only before a renderer is set up; `getLabel()` then uses "".
// `kDistanceBetweenRenderer`: the space, in points, a renderer keeps below the element it shows.
// Thread-safety: main queue only.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Field.h"

#include <string>

namespace plat::ui {
class TextField;
class View;
}  // namespace plat::ui

namespace vemo {

inline constexpr int kDistanceBetweenRenderer = 20;

class AbstractRendererProtocol : public plat::Object {
public:
    // The DNA field shown.
    virtual plat::Ref<Field> getField() const = 0;
    virtual void setField(plat::Ref<Field> field) = 0;
    // The renderer's complete view, laid out and ready to place.
    virtual plat::Ref<plat::ui::View> getView() = 0;
    // Whether the current value passes the field's checks.
    virtual bool isValid() = 0;
    // Resets the value after a failed payment when the field asks for it.
    virtual void cleanOnError() = 0;
    // The localized label of the field (not virtual: one rule for every renderer).
    std::string getLabel() const;

    // --- what the form screen needs to place the renderer and move the focus -----------------
    // Where the form places the view (FormLayoutPlan): in the column below the card number, as a
    // half of the expiry-date and security-code row, or in the save-card box.
    enum class Placement { column, expiryHalf, securityCodeHalf, saveCardBox };
    virtual Placement placement() const { return Placement::column; }
    // The text field a person types in, carrying the renderer's tag; null without one (a switch).
    virtual plat::Ref<plat::ui::TextField> focusField() const { return nullptr; }
    // Once the view is placed: the renderer becomes the delegate of its text field.
    virtual void connectEditing() {}
    // The form moves the focus here: the text field becomes first responder (and a list opens);
    // whether it did.
    virtual bool takeFocus() { return false; }
    // The server named the field in error; a renderer without an error text ignores it.
    virtual void setError() {}
};

}  // namespace vemo
