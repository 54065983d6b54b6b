#pragma once
// The software keyboard, reduced to its notifications on the default centre (main thread):
// "UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification",
// "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification", with user info
// "UIKeyboardFrameEndUserInfoKey" → Rect in screen coordinates (an opaque Any; read it with
// `Any::as<Rect>()`).
// The driver posts them (`show`, `hide`, or the single notifications). In automatic mode (off by
// default) focus changes post them: when a field becomes first responder with no keyboard up,
// will-show at once (after didBegin) and did-show from the main queue; when the first responder
// resigns and no other field took over, will-hide at once and did-hide from the main queue. The
// frame is screen width × (input view height, or 260) + accessory height, at the screen bottom.
// Main thread only.

#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {

class TextField;

inline const std::string kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const std::string kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const std::string kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const std::string kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const std::string kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

class PLAT_EXPORT Keyboard {
public:
    // will-show then did-show, both at once.
    static void show(Rect frame);
    // will-hide then did-hide, both at once (frame: the last shown, moved below the screen).
    static void hide();
    // One notification each; `frame` absent posts no user info (receivers must cope).
    static void post(const std::string& name, std::optional<Rect> frame);

    static bool isVisible();
    static Rect frame();
    // The frame automatic mode uses for `field`.
    static Rect frameFor(const TextField& field);

    static void setAutomatic(bool automatic);
    static bool isAutomatic();

    // Internal (TextField): focus changes.
    static void fieldDidBegin(TextField& field);
    static void fieldDidEnd();
};

}  // namespace plat::ui
