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
    // Forgets the first responder without any callback (tests).
    static void resetForTests();

private:
    friend class TextField;
    static void set(TextField* field);
};

}  // namespace plat::ui
