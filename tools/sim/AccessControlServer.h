#pragma once
// The access control server of the payment-server simulator: the pages a 3-D Secure page runs in
// its iframe, served by the simulator's own loopback HTTPS server, and the check of the
// authentication results that come back with the next process-payment request.
//
//   POST|GET /acs/challenge         the challenge page: one-time code field, Submit and Cancel
//   POST     /acs/challenge/answer  the answer to it: a result page, or the challenge again
//   POST     /acs/focus             sent by the challenge page each time its code field takes the
//                                   keyboard focus (when the page loads, and on a click anywhere in
//                                   the page but its buttons)
//   POST|GET /acs/method            the device-fingerprint (method) page, done at once
//   GET      /acs/forge             a hostile page: posts forged messages to its parent (tests)
//
// A result page reports to its parent window with
//   parent.postMessage({type: "vemo-acs", status: "SUCCESS" | "CANCELLED" | "FAILED", result}, "*")
// where `result` is the authentication result object the payment server expects back as
// `instructionResult`: {"name": "CHALLENGE" | "FINGERPRINT", "value": <one-time result token>}.
// A result is accepted (`redeem`) only when its token was issued by this server and not redeemed
// before. Tests and the demo that do not run the page get the same object from `completeChallenge`.
//
// Threads: the pages are served on the server's threads; every member may be called from any thread.

#include "platform/foundation/Any.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vemo::test {
class LoopbackHttpsServer;
}

namespace vemo::sim {

class AccessControlServer {
public:
    // What the challenge page does by itself once loaded (tests: the user's part, played by the
    // page's own script through the same form and buttons a user would use).
    enum class AutoAction { None, Submit, Cancel };

    // Registers the pages on `server`; `origin` is the address the pages are reached at
    // ("https://127.0.0.1:<port>").
    AccessControlServer(test::LoopbackHttpsServer& server, std::string origin);

    std::string origin() const { return origin_; }
    std::string challengeUrl() const { return origin_ + "/acs/challenge"; }
    std::string methodUrl() const { return origin_ + "/acs/method"; }
    std::string forgeUrl() const { return origin_ + "/acs/forge"; }

    // How many times a challenge page reported its code field focused (the keys a person types go
    // there).
    int codeFieldFocusReports() const;
    // How many answers (a code or Cancel) the challenge pages sent.
    int answers() const;
    // The code a challenge expects unless told otherwise.
    static constexpr std::string_view kDefaultExpectedCode = "1234";

    // The one-time code the challenge expects (default kDefaultExpectedCode).
    void setExpectedCode(std::string code);
    std::string expectedCode() const;
    // The challenge page types `code` and presses Submit, or presses Cancel, when it loads.
    void setAutoAction(AutoAction action, std::string code = "");

    // Test interface: completes a challenge without the page; the result object the page would
    // have posted (a fresh token, accepted once by `redeem`).
    plat::Dict completeChallenge();
    // True once for a result object carrying a token this server issued; false for anything else
    // (unknown or replayed token, wrong shape).
    bool redeem(const plat::Any& instructionResult);

private:
    std::string issue(const std::string& name);
    std::string challengePage(const std::string& transaction, bool retry) const;

    std::string origin_;
    mutable std::mutex mutex_;
    std::string expectedCode_ = std::string(kDefaultExpectedCode);
    AutoAction autoAction_ = AutoAction::None;
    std::string autoCode_;
    std::set<std::string> transactions_;  // challenge pages shown and not answered yet
    std::set<std::string> issued_;  // result tokens not redeemed yet
    int focusReports_ = 0;
    int answers_ = 0;
};

}  // namespace vemo::sim
