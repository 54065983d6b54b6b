#pragma once
// The one follower of the on-screen keyboard: whether it is visible and its last end frame, as the
// keyboard will-show / will-hide notifications deliver them (screen coordinates, never converted).
// A notification without user info, without the end-frame key or with a value that is not a
// rectangle gives the zero rectangle. Every drop-down list starts it; starting again does nothing.
// `sharedInstance()` lives for the process (it is renewed when the statics are reset for a test).
// Thread-safety: the handlers run on the posting thread (the main thread for keyboard events) and
// the readers there too; the shared instance is created once-only.

#include "platform/dispatch/Notification.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace vemo {

class KeyboardListener : public std::enable_shared_from_this<KeyboardListener> {
public:
    static KeyboardListener& sharedInstance();

    KeyboardListener() = default;
    ~KeyboardListener();
    KeyboardListener(const KeyboardListener&) = delete;
    KeyboardListener& operator=(const KeyboardListener&) = delete;

    bool isVisible() const { return isVisible_; }
    plat::ui::Rect keyboardFrame() const { return keyboardFrame_; }

    void startListeningToKeyboard();
    void stopListeningToKeyboard();

    static plat::ui::Rect keyboardFrame(const plat::Notification& notification);

private:
    void keyboardWillShow(const plat::Notification& notification);
    void keyboardWillHide(const plat::Notification& notification);

    bool isVisible_ = false;
    plat::ui::Rect keyboardFrame_;
    bool isListening_ = false;
};

}  // namespace vemo
