#include "platform/ui/Responder.h"

#include "platform/ui/TextField.h"

namespace plat::ui {

namespace {
Weak<View>& slot() {
    static Weak<View> current;
    return current;
}
}  // namespace

TextField* Responder::current() { return static_cast<TextField*>(slot().lock().get()); }

void Responder::resetForTests() { slot().reset(); }

void Responder::set(TextField* field) {
    if (!field) {
        slot().reset();
        return;
    }
    slot() = field->ref();
}

}  // namespace plat::ui
