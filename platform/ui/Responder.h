#pragma once
// The one first responder of the whole app (a text field or nothing). Focus moves go through
// TextField::becomeFirstResponder / resignFirstResponder, which keep this up to date and deliver
// the delegate callbacks. Main thread only.

#include "platform/foundation/Export.h"

namespace plat::ui {

class TextField;

class PLAT_EXPORT Responder {
public:
    // The field that is first responder now, or null.
    static TextField* current();

    // A person's focus move with the keyboard (Tab), for as long as it lives: only `target` (null:
    // no field) may become first responder, so the field being left cannot hand the focus on to
    // another on its way out (a form's automatic move to its next field) against the person's
    // choice. Moves nest; the inner one holds until it ends.
    class PLAT_EXPORT KeyboardMove {
    public:
        explicit KeyboardMove(const TextField* target);
        ~KeyboardMove();
        KeyboardMove(const KeyboardMove&) = delete;
        KeyboardMove& operator=(const KeyboardMove&) = delete;

    private:
        const TextField* previousTarget_;
        bool wasMoving_;
    };
    // Whether `field` may become first responder now (no keyboard move, or its target).
    static bool mayBecomeFirst(const TextField& field);

private:
    friend class TextField;
    static void set(TextField* field);
};

}  // namespace plat::ui
