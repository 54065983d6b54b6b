/*
 * Mirrors the on-screen keyboard in two fields, which the will-show and will-hide handlers write
 * together. Before listening starts they read as hidden with a zero frame.
 */
#include "sdk/View/DropDown/helpers/KeyboardListener.h"

#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/ui/Keyboard.h"

namespace vemo {

KeyboardListener& KeyboardListener::sharedInstance() {
    static plat::Permanent<plat::Once<std::shared_ptr<KeyboardListener>>> instance(
        [] { return std::make_shared<KeyboardListener>(); });
    return *instance->get();
}

// The observers are registered under this object's address, so they have to go before the address
// does.
KeyboardListener::~KeyboardListener() { stopListeningToKeyboard(); }

void KeyboardListener::startListeningToKeyboard() {
    // Without this guard each further call would register both handlers again.
    if (isListening_) return;
    isListening_ = true;
    auto& center = plat::NotificationCenter::defaultCenter();
    // The handlers hold the listener weakly, so being registered does not keep it alive. This
    // needs an instance owned by a shared_ptr, as sharedInstance() creates; otherwise the lock
    // fails and the notifications are ignored.
    std::weak_ptr<KeyboardListener> weak = weak_from_this();
    center.addObserver(this, {}, plat::ui::kKeyboardWillShowNotification, nullptr, [weak](const plat::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(this, {}, plat::ui::kKeyboardWillHideNotification, nullptr, [weak](const plat::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
}

void KeyboardListener::stopListeningToKeyboard() { plat::NotificationCenter::defaultCenter().removeObserver(this); }

void KeyboardListener::keyboardWillShow(const plat::Notification& notification) {
    isVisible_ = true;
    keyboardFrame_ = keyboardFrame(notification);
}

void KeyboardListener::keyboardWillHide(const plat::Notification& notification) {
    isVisible_ = false;
    // The frame is replaced on hiding too and need not be zero, so check isVisible() before using
    // it.
    keyboardFrame_ = keyboardFrame(notification);
}

plat::ui::Rect KeyboardListener::keyboardFrame(const plat::Notification& notification) {
    return notification.get<plat::ui::Rect>(plat::ui::kKeyboardFrameEndUserInfoKey).value_or(plat::ui::Rect{});
}

}  // namespace vemo
