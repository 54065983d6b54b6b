/*
 * Simulates the on-screen keyboard by posting its notifications and remembering whether it is up
 * and where it was last shown. Every change goes through one posting function, which updates that
 * state before observers run. Explicit calls post the will and did notifications back to back;
 * field focus changes, acted on only in automatic mode, leave the did notification to the main
 * queue.
 */
#include "platform/ui/Keyboard.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace plat::ui {

namespace {
struct State {
    bool visible = false;
    Rect frame;
    bool automatic = false;
};
State& state() {
    static plat::Permanent<State> s;
    static const plat::detail::RegisteredReset reset([] { *s = State(); });
    return *s;
}
}  // namespace

void Keyboard::post(const std::string& name, std::optional<Rect> frame) {
    PLAT_UI_MAIN();
    if (name == kKeyboardWillShowNotification || name == kKeyboardDidShowNotification) {
        state().visible = true;
        // Only the show names store a frame. Hiding leaves it alone, and a show without a frame
        // keeps the previous one.
        if (frame) state().frame = *frame;
    } else if (name == kKeyboardWillHideNotification || name == kKeyboardDidHideNotification) {
        state().visible = false;
    }
    std::optional<Dict> info;
    if (frame) info = Dict{{kKeyboardFrameEndUserInfoKey, Any::opaque(*frame)}};
    NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void Keyboard::show(Rect frame) {
    post(kKeyboardWillShowNotification, frame);
    post(kKeyboardDidShowNotification, frame);
}

namespace {
Rect hiddenFrame() {
    Rect f = state().frame;
    // The last shown frame moved to the screen's bottom edge: 260 high at y 540 on an 800-high
    // screen becomes y 800, same height.
    f.origin.y = Screen::main().bounds().maxY();
    return f;
}
}  // namespace

void Keyboard::hide() {
    Rect f = hiddenFrame();
    post(kKeyboardWillHideNotification, f);
    post(kKeyboardDidHideNotification, f);
}

bool Keyboard::isVisible() { return state().visible; }
Rect Keyboard::frame() { return state().frame; }

Rect Keyboard::frameFor(const TextField& field) {
    Rect screen = Screen::main().bounds();
    // Without an input view the height is 260; a 44-high accessory makes it 304, so on an 800-high
    // screen the keyboard starts at y 496.
    double height = field.inputView() ? field.inputView()->frame().size.height : 260;
    if (field.inputAccessoryView()) height += field.inputAccessoryView()->frame().size.height;
    return Rect(0, screen.maxY() - height, screen.width(), height);
}

void Keyboard::setAutomatic(bool automatic) { state().automatic = automatic; }
bool Keyboard::isAutomatic() { return state().automatic; }
void Keyboard::fieldDidBegin(TextField& field) {
    // The will-show post marks the keyboard visible at once, so moving to another field while it
    // is up posts nothing more.
    if (!state().automatic || state().visible) return;
    Rect f = frameFor(field);
    post(kKeyboardWillShowNotification, f);
    // The frame is captured by value because this call has returned by the time the block runs.
    MainQueue::async([f] { post(kKeyboardDidShowNotification, f); });
}

void Keyboard::fieldDidEnd() {
    if (!state().automatic || !state().visible) return;
    Rect f = hiddenFrame();
    post(kKeyboardWillHideNotification, f);
    MainQueue::async([f] { post(kKeyboardDidHideNotification, f); });
}

}  // namespace plat::ui
