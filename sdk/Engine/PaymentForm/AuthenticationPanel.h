#pragma once
// The payment form's 3-D Secure panel: a dimmed overlay over the whole form and, in it, the web
// view that shows the authentication page and hears its two script messages.
//
// Where its view goes: `attach(container, overlay, callbacks)` makes the web view (tag `kWebViewTag`) once and
// places it in `overlay` (the nib's "authView", which fills `container`, the form's main
// container), centred in it; nothing else moves it. A real web engine draws into that view (see
// `plat::web::WebView::nativeView`), at the view's place and size.
// Size rules: `setVisible(true, width, height)` brings the overlay to the front of the container and
// shows the web view at the asked size, a side not given taking the overlay's, each side clamped to
// [0, the overlay's side]; `setVisible(false)` hides both and sends the overlay behind the form.
// Messages: "authenticationSuccess" and "authenticationError" count only when they come from the
// main frame of the page `load` loaded last (same origin as its base address, the SDK bundle's);
// others are dropped with a log line. Only the first success of a load is passed on: the panel
// hides itself, then tells `onSuccess`; every accepted error goes to `onLibraryError` (the body
// when it is a string, else ""). A loaded page that can no longer answer (the engine reports its
// process ended, its load failed or the bank's server stopped answering) goes to `onLibraryError`
// once, with the engine's reason, unless the page already delivered its success.
// Waiting: while the page waits for the bank's server to answer one of its navigations (its first
// challenge, a code the person submitted), a notice over the page (`AuthenticationNotice`) shows
// a spinner and "kLangPaymentInProcessKey"; it goes as soon as the server answers. The page is
// never hidden for it. A page that fails while it waits says so first: the notice shows the text
// of the error the payment then ends with (the localized "kError_MOB_999" and its code), and
// `onLibraryError` follows `kFailureNoticeSeconds` later (on the installed clock), unless the panel
// was released meanwhile. A page that fails without waiting is passed on at once.
//
// Ownership: the form screen owns the panel; the panel owns its web view until `release()`, and the
// content controller for its whole life. The controller holds a forwarder that holds the panel
// weakly (a form that forgets `release()` is still freed). The overlay and container are weak.
// Threads: main thread only; the web engine answers and delivers messages on the main queue.

#include "platform/foundation/Any.h"
#include "platform/foundation/Object.h"
#include "platform/web/ScriptMessage.h"
#include "sdk/Engine/PaymentForm/AuthenticationNotice.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Timer;
}
namespace plat::ui {
class ConstraintHandle;
class View;
}  // namespace plat::ui
namespace plat::web {
class UserContentController;
class WebView;
}  // namespace plat::web

namespace vemo {

class AuthenticationPanel final : public std::enable_shared_from_this<AuthenticationPanel> {
public:
    static constexpr int kWebViewTag = 888;
    static constexpr const char* kSuccessMessage = "authenticationSuccess";
    static constexpr const char* kErrorMessage = "authenticationError";
    // How long a page's failure is told over it before the payment ends.
    static constexpr double kFailureNoticeSeconds = 3;

    // What the panel reports; each is called on the main thread and may release the panel's owner.
    struct Callbacks {
        std::function<void(const plat::Any& body)> onSuccess;
        std::function<void(const std::string& message)> onLibraryError;
    };

    AuthenticationPanel();
    ~AuthenticationPanel();

    // Makes the web view in `overlay` and registers both message handlers; once per panel (a
    // container already holding a view tagged `kWebViewTag` is left as it is). Nothing happens
    // unless both views are given.
    void attach(const plat::Ref<plat::ui::View>& container, const plat::Ref<plat::ui::View>& overlay,
                Callbacks callbacks);
    void setVisible(bool visible, std::optional<double> width = std::nullopt,
                    std::optional<double> height = std::nullopt);
    // Loads the filled 3-D Secure page with the SDK bundle's address as base address.
    void load(const std::string& html);
    // Drops the web view now and removes both message handlers on the main queue's next turn.
    void release();

    // The web view's navigator.userAgent once it answered, else "".
    const std::string& userAgent() const { return userAgent_; }
    const plat::Ref<plat::web::WebView>& webView() const { return webView_; }
    plat::Ref<plat::ui::View> overlay() const { return overlay_.lock(); }
    const plat::Ref<plat::web::UserContentController>& contentController() const { return contentController_; }
    // What the panel tells the person over the page.
    const AuthenticationNotice& notice() const { return notice_; }

private:
    class MessageForwarder;

    void didReceive(const plat::web::ScriptMessage& message);
    void pageFailed(const std::string& reason);
    void pageWaits(bool waiting);
    static std::string failureText();
    bool accepts(const plat::web::ScriptMessage& message) const;

    Callbacks callbacks_;
    const plat::Ref<plat::web::UserContentController> contentController_;
    plat::Ref<MessageForwarder> forwarder_;
    plat::Ref<plat::web::WebView> webView_;
    plat::Weak<plat::ui::View> container_;
    plat::Weak<plat::ui::View> overlay_;
    plat::Ref<plat::ui::ConstraintHandle> widthConstraint_;
    plat::Ref<plat::ui::ConstraintHandle> heightConstraint_;
    std::string userAgent_;
    // The origin of the page loaded last, and whether it already delivered its success message.
    std::optional<std::string> loadedPageOrigin_;
    bool delivered_ = false;
    bool failed_ = false;  // the page loaded last was reported unable to answer
    bool waiting_ = false;  // the page loaded last waits for a server's answer
    AuthenticationNotice notice_;
    plat::Ref<plat::Timer> failureNotice_;  // passes a told failure on
};

}  // namespace vemo
