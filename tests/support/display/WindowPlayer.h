#pragma once
// Plays a person at the payment form's real GTK window: every step is real X input (XInput) on
// the window as it is drawn, then GLib's loop runs until the window shows the step's effect. The
// platform's views are read only to know where to click and what the form shows. Each step reports
// one readable line to `log`, as PaymentPlayer does (never a card number: numbers are shown
// masked). Every action returns whether the window took it as a person would see it taken (the
// control is drawn, took the focus, shows what was typed). For the demo's window mode and the
// display and install tests.
// Main thread only; GTK started; the payment's screens presented in the key window.

#include <functional>
#include <memory>
#include <string>

#include "platform/testing/Driver.h"
#include "platform/ui/Geometry.h"
#include "tests/support/PaymentPlayer.h"

namespace plat::ui {
class View;
class Window;
}  // namespace plat::ui

namespace vemo::test {

class XInput;

class WindowPlayer {
public:
    using Log = std::function<void(const std::string& line)>;
    explicit WindowPlayer(plat::Driver& driver, Log log = {});
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // Waits until the payment form is drawn in its window and takes X input; false after
    // `seconds`.
    bool awaitForm(double seconds = 30);
    // Clicks the card-number field and types `number` one key at a time (logging each change of
    // the detected brands), then waits for the form to show the card's expiry field.
    bool typeCardNumber(const std::string& number);
    // Clicks the expiry field, then `month` (1-12) and the row of `year` (four digits) on the
    // expiry keyboard drawn at the window's bottom.
    bool chooseExpiry(int month, int year);
    // Moves to the security-code field (Tab when the expiry keyboard left the focus elsewhere),
    // types `code` one key at a time and presses Return, which puts the keyboard away.
    bool typeSecurityCode(const std::string& code);
    bool clickPay();
    // Clicks the form's quit button.
    bool quit();
    // Clicks the middle of the 3-D Secure page until `codeFieldFocused` says its code field has
    // the keyboard (the page may still be loading), then types `code` and presses Return; tries
    // again, clicking first, while `answered` says nothing reached the bank. Returns `answered()`.
    bool answerChallenge(const std::string& code, const std::function<bool()>& codeFieldFocused,
                         const std::function<bool()>& answered);

    // The form's state, read as PaymentPlayer reads it.
    const PaymentPlayer& form() const { return reader_; }

    // One input about to be sent: a click at a point of the window, text typed, or keys pressed.
    struct Input {
        enum Kind { Click, Type, Keys } kind;
        plat::ui::Point point{};  // where a click goes, in the window's coordinates
        std::string text;  // what is typed, or the keys in xdotool's names
    };
    // Called with each input just before it is sent (to record the steps and replay them on
    // another program's window).
    void setInputObserver(std::function<void(const Input&)> observer) { observer_ = std::move(observer); }

private:
    void say(const std::string& line) const;
    // Clicks the middle of `view` once it is drawn; false when it is not drawn within a few seconds.
    bool click(const plat::ui::View& view);
    void send(const Input& input);

    plat::Driver& driver_;
    Log log_;
    PaymentPlayer reader_;
    plat::ui::Window* window_ = nullptr;
    std::unique_ptr<XInput> input_;
    std::function<void(const Input&)> observer_;
};

}  // namespace vemo::test
