/*
 * Holds the app's focus as a weak reference, so a destroyed field reads as no focus, along with
 * the keyboard-move state that TextField checks before it takes focus. TextField writes the slot
 * through set(), which tells the display observer, if there is one, when the focus really changes.
 */
#include "platform/ui/Responder.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/DisplayObserver.h"
#include "platform/ui/TextField.h"

namespace plat::ui {

namespace {
Weak<View>& slot() {
    static plat::Permanent<Weak<View>> current;
    // Forgotten without any callback.
    static const plat::detail::RegisteredReset reset([] { current->reset(); }, plat::detail::ResetStage::owners);
    return *current;
}
struct Move {
    bool moving = false;
    const TextField* target = nullptr;
};
Move& move() {
    static plat::Permanent<Move> state;
    return *state;
}
}  // namespace

// Saves the outer move's state before overwriting it, so the destructor can put it back; nested
// moves must end in reverse order.
Responder::KeyboardMove::KeyboardMove(const TextField* target)
    : previousTarget_(move().target), wasMoving_(move().moving) {
    move() = {true, target};
}

Responder::KeyboardMove::~KeyboardMove() { move() = {wasMoving_, previousTarget_}; }

bool Responder::mayBecomeFirst(const TextField& field) { return !move().moving || move().target == &field; }

TextField* Responder::current() { return static_cast<TextField*>(slot().lock().get()); }

void Responder::set(TextField* field) {
    if (current() == field) return;
    if (!field)
        slot().reset();
    else
        slot() = field->ref();
    // The display moves its own focus (and the keyboard it shows) before it delivers another key.
    if (auto* observer = DisplayObserver::current()) observer->firstResponderDidChange();
}

}  // namespace plat::ui
