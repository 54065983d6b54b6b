/*
 * Serves the pages that a 3-D Secure iframe loads and keeps track of the result tokens they hand
 * out. A challenge request opens a transaction under a random id; the answer handler looks that id
 * up, compares the code, and either closes the transaction with a result page or shows the form
 * again. A successful result carries a token from issue, which stays in issued_ until redeem
 * removes it. The sets, counters and settings are shared under mutex_, which is not recursive, so
 * helpers that lock it themselves must be called with it free.
 */
#include "tools/sim/AccessControlServer.h"

#include "platform/foundation/Json.h"
#include "tests/support/LoopbackHttpsServer.h"

#include <openssl/rand.h>

#include <cstdio>

namespace vemo::sim {

namespace {

// Turns 16 random bytes into 32 lowercase hex characters, so the byte 10 becomes "0a". The result
// is only digits and letters and is shorter than the 64-character cut in plain, so it passes
// through that filter unchanged.
std::string randomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    std::string hex;
    // Two digits plus the terminating null that snprintf writes.
    char pair[3];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// JSON for a <script> block: nothing in it can close the block or end the line of a string.
std::string scriptJson(const plat::Any& value) {
    // A value that cannot be serialized becomes the literal null, which keeps the surrounding
    // script valid.
    const std::string json = plat::writeJsonString(value).value_or("null");
    std::string safe;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            safe += "\\u003c";
        else if (c == '>')
            safe += "\\u003e";
        else if (c == '&')
            safe += "\\u0026";
        else if (json.compare(i, 3, "\xE2\x80\xA8") == 0) {
            safe += "\\u2028";
            // Skips the other two bytes of the three-byte UTF-8 sequence; the loop's own increment
            // passes the first.
            i += 2;
        } else if (json.compare(i, 3, "\xE2\x80\xA9") == 0) {
            safe += "\\u2029";
            i += 2;
        } else
            safe += c;
    }
    return safe;
}

// The script posts the message while the page is being parsed, so the parent hears the result
// without any action from the user.
std::string reportPage(const plat::Dict& message) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Verification</title></head><body>"
           "<p>Returning to the shop…</p><script>parent.postMessage(" +
           scriptJson(plat::Any(message)) + ", '*');</script></body></html>";
}

// Only letters, digits and '-' survive into a page.
std::string plain(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') out += c;
    // The cut comes after the filter, so the 64 characters are counted among those that were kept.
    return out.substr(0, 64);
}

}  // namespace

// The handlers capture this, so the object must stay alive and at the same address for as long as
// the server can call them.
AccessControlServer::AccessControlServer(test::LoopbackHttpsServer& server, std::string origin)
    : origin_(std::move(origin)) {
    auto challenge = [this](const httplib::Request&, httplib::Response& response) {
        const std::string transaction = randomToken();
        {
            // The lock ends with this block because challengePage takes the same mutex again.
            std::lock_guard lock(mutex_);
            transactions_.insert(transaction);
        }
        response.set_content(challengePage(transaction, false), "text/html; charset=utf-8");
    };
    server.handle("POST", "/acs/challenge", challenge);
    server.handle("GET", "/acs/challenge", challenge);
    server.handle(
        "POST", "/acs/challenge/answer", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string transaction = request.get_param_value("tid");
            const std::string action = request.get_param_value("action");
            const std::string code = request.get_param_value("otp");
            bool known = false;
            bool right = false;
            {
                std::lock_guard lock(mutex_);
                // Counts each post to this route, including one with a wrong code or an unknown
                // transaction.
                ++answers_;
                known = transactions_.count(transaction) != 0;
                right = code == expectedCode_;
                // Cancel or the right code closes the transaction, so sending the same answer
                // again reports FAILED. A wrong code leaves it open for the retry page.
                if (known && (action == "cancel" || right)) transactions_.erase(transaction);
            }
            if (!known) {
                response.set_content(reportPage({{"type", "vemo-acs"}, {"status", "FAILED"}}),
                                     "text/html; charset=utf-8");
            } else if (action == "cancel") {
                // Cancel is tested before the code, so pressing it with the right code typed in
                // still reports CANCELLED.
                response.set_content(reportPage({{"type", "vemo-acs"}, {"status", "CANCELLED"}}),
                                     "text/html; charset=utf-8");
            } else if (right) {
                plat::Dict result{{"name", "CHALLENGE"}, {"value", issue("CHALLENGE")}};
                response.set_content(reportPage({{"type", "vemo-acs"}, {"status", "SUCCESS"}, {"result", result}}),
                                     "text/html; charset=utf-8");
            } else {
                // The retry page carries the same transaction id, which is still in transactions_.
                response.set_content(challengePage(transaction, true), "text/html; charset=utf-8");
            }
        });
    server.handle("POST", "/acs/focus", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        ++focusReports_;
        response.status = 204;
    });
    auto method = [this](const httplib::Request&, httplib::Response& response) {
        // The fingerprint step has no transaction and asks nothing: each request gets a fresh
        // token at once.
        plat::Dict result{{"name", "FINGERPRINT"}, {"value", issue("FINGERPRINT")}};
        response.set_content(reportPage({{"type", "vemo-acs"}, {"status", "SUCCESS"}, {"result", result}}),
                             "text/html; charset=utf-8");
    };
    server.handle("POST", "/acs/method", method);
    server.handle("GET", "/acs/method", method);
    server.handle("GET", "/acs/forge", [](const httplib::Request&, httplib::Response& response) {
        // Tries every way a framed page could pass for the 3-D Secure page itself.
        response.set_content(
            "<!DOCTYPE html><html><body><script>"
            "var forged = {name: 'authenticationSuccess', body: {forged: true}};"
            "try { parent.postMessage(forged, '*'); } catch (e) {}"
            "try { top.postMessage(forged, '*'); } catch (e) {}"
            "try { window.webkit.messageHandlers.authenticationSuccess.postMessage({forged: true}); } catch (e) {}"
            "</script></body></html>",
            "text/html; charset=utf-8");
    });
    server.handle("POST", "/acs/forge", [](const httplib::Request&, httplib::Response& response) {
        // 303 makes the browser follow with a GET, so a form posted here ends up on the page of
        // the GET handler above.
        response.status = 303;
        response.set_header("Location", "/acs/forge");
    });
}

int AccessControlServer::answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

int AccessControlServer::codeFieldFocusReports() const {
    std::lock_guard lock(mutex_);
    return focusReports_;
}

// The code is compared when an answer arrives, so a change also applies to challenge pages that
// are already open.
void AccessControlServer::setExpectedCode(std::string code) {
    std::lock_guard lock(mutex_);
    expectedCode_ = std::move(code);
}

std::string AccessControlServer::expectedCode() const {
    std::lock_guard lock(mutex_);
    return expectedCode_;
}

// Read when a challenge page is built; pages already sent keep the behaviour they were given.
void AccessControlServer::setAutoAction(AutoAction action, std::string code) {
    std::lock_guard lock(mutex_);
    autoAction_ = action;
    autoCode_ = std::move(code);
}

// Opens no transaction and leaves the answer count alone; only the token is recorded.
plat::Dict AccessControlServer::completeChallenge() { return {{"name", "CHALLENGE"}, {"value", issue("CHALLENGE")}}; }

bool AccessControlServer::redeem(const plat::Any& instructionResult) {
    if (!instructionResult.asDict()) return false;
    const plat::Any* value = instructionResult.find("value");
    const std::string token = value ? value->asString().value_or("") : "";
    std::lock_guard lock(mutex_);
    // Erasing is both the check and the removal, under one lock, so of two simultaneous requests
    // with the same token only one gets true.
    return issued_.erase(token) == 1;
}

// Locks mutex_ itself, so callers must not hold it. The name is not stored: challenge and
// fingerprint tokens share one set.
std::string AccessControlServer::issue(const std::string&) {
    std::string token = randomToken();
    std::lock_guard lock(mutex_);
    issued_.insert(token);
    return token;
}

std::string AccessControlServer::challengePage(const std::string& transaction, bool retry) const {
    AutoAction action;
    std::string code;
    {
        // Copies the action and its code together, so the page cannot mix two settings, and frees
        // the lock before the text is built.
        std::lock_guard lock(mutex_);
        action = autoAction_;
        code = autoCode_;
    }
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Verification</title></head><body>"
        "<h1>Confirm your payment</h1>";
    if (retry) page += "<p id=\"wrong\">Wrong code, try again.</p>";
    page +=
        "<form id=\"challenge\" method=\"POST\" action=\"/acs/challenge/answer\">"
        "<input type=\"hidden\" name=\"tid\" value=\"" +
        plain(transaction) +
        "\">"
        "<label>One-time code <input id=\"otp\" name=\"otp\" inputmode=\"numeric\" autocomplete=\"one-time-code\" "
        "autofocus>"
        "</label>"
        "<button id=\"submit\" type=\"submit\" name=\"action\" value=\"submit\">Submit</button>"
        "<button id=\"cancel\" type=\"submit\" name=\"action\" value=\"cancel\">Cancel</button>"
        "</form>";
    // The code field takes the keyboard focus when the page loads and on a click anywhere but the
    // buttons, and tells the server each time it has it (a test that types into the page waits for
    // that).
    page +=
        "<script>(function () { var otp = document.getElementById('otp');"
        "function report() { if (document.hasFocus() && document.activeElement === otp)"
        " fetch('/acs/focus', {method: 'POST'}); }"
        "otp.addEventListener('focus', report);"
        "document.addEventListener('mousedown', function (event) {"
        " if (event.target !== otp && event.target.tagName !== 'BUTTON') { event.preventDefault(); otp.focus(); } });"
        "window.addEventListener('load', function () { otp.focus(); report(); }); })();</script>";
    // The retry page gets no automatic action. With "1234" expected and "0000" as the automatic
    // code, it would otherwise submit the wrong code again on each load, without end.
    if (action != AutoAction::None && !retry) {
        page += "<script>window.addEventListener('load', function () {";
        // Clicking the button, rather than submitting the form from script, is what sends the
        // button's action value with the form.
        if (action == AutoAction::Submit) {
            page += "document.getElementById('otp').value = " + scriptJson(plat::Any(code)) +
                    "; document.getElementById('submit').click();";
        } else {
            page += "document.getElementById('cancel').click();";
        }
        page += "});</script>";
    }
    return page + "</body></html>";
}

}  // namespace vemo::sim
