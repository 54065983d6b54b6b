#pragma once
// The library's public entry class. Everything is class-level: the app never makes a Vemo.
//
//   Vemo::initialize(publicKey, options);            // once at start-up; throws VemoError
//   Vemo::process(viewController, createPaymentAnswer,
//                 onSuccess, onError);               // one payment; throws VemoError
//
// initialize checks the key's format ("MOB_001" when it fails, nothing changed), keeps the key,
// starts error reporting, reads the options (values of another kind than the key expects count as
// absent; other keys are ignored), loads the theme and schedules the BIN-range refresh. An unknown
// `apiServerName` throws "MOB_011" after the key has been kept, so `process` works afterwards.
//
// process throws "MOB_002" before a key was accepted. While an earlier payment is in process (its
// selector, card form or saved-card form is open, or it was accepted and has not started yet) it
// RETURNS SILENTLY: nothing is thrown and the callbacks of that call are never called. Otherwise it
// schedules the payment on the main queue and returns at once; from then on the outcome reaches
// the app only through exactly one callback:
//   onSuccess(response)       on the networking queue on which the payment server answered, with
//                             the server's signed answer;
//   onError(error, response)  on the main queue (decoding failures, cancellation "MOB_009", server
//                             errors that close the form), with the server's answer when there
//                             was one.
// A payment the server may hold is never reported as cancelled or refused. Ending a payment does
// not wait for its request: once the payment's request may be on the way to the server (the payer
// tapped Pay and no answer has settled it), or an earlier attempt of it may have reached the server
// without a readable answer (in this payment, or in an earlier one of the same createPayment
// answer in this process), an end that does not come from the server's answer (the payer's close
// "MOB_009", a time-out "MOB_010", a window or display taken away "MOB_999") reaches onError at
// once as a TECHNICAL error with the same code and message and what came before in the detail: the
// earlier attempt's code and message as detail code and message ("MOB_007" "Invalid response of
// Vemo Rest API"), or "REQUEST_PENDING" (vemo/vemo_detail.h) when only the request was out; an
// error that has a detail code of its own keeps it and gets " (<code>: <message>)" of that earlier
// failure appended to its detail message. The app then asks its own server for the payment's status.
// Nothing of a payment is sent once its callback has been called. The server's double-submit
// answer ("PSP_113") to a payment whose earlier attempt may have reached the server, also one made
// again from the same createPayment answer, is no refusal either: onError gets that attempt's
// technical error with the server's answer.
// process may be called from any thread; calls are serialised on the library's processing queue.
// The view controller is the app's screen the library presents its own screens from: a handle the
// library's own front ends make for a screen of the platform it runs on, opaque to a host, which
// passes null (the key window's root view controller when the payment starts). The library keeps it
// (and the callbacks) until the next process call.
// A payment that cannot be shown never waits silently: it ends with one onError call, "MOB_999"
// "Unexpected error" with a detail code of vemo/PresentationDetail.h, and the next process works:
//   - no main loop runs the library's main queue: onError at once, on the calling thread, before
//     process returns ("NO_MAIN_LOOP");
//   - no screen to present from, or that screen already presents another one: onError on the main
//     queue ("NO_WINDOW", "SCREEN_NOT_PRESENTED").
// (A GTK 4 application presents the screens over its own windows through vemo/VemoGtk.h.)
//
// Thread-safety: every member may be called from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <vemo/VemoError.h>
#include <vemo/VemoExport.h>
#include <vemo/VemoResponse.h>

namespace vemo {

// The app's screen to present from, as `process` takes it: opaque here, so this header needs no
// header of the platform the library runs on. A host passes null.
class ViewController;

class VEMO_EXPORT Vemo {
public:
    // Option keys of the options given to initialize; each key's value is its own name.
    static constexpr std::string_view themeFileName = "themeFileName";  // string
    static constexpr std::string_view apiServerName = "apiServerName";  // string
    static constexpr std::string_view cardScanningEnabled = "cardScanningEnabled";  // Boolean

    using OptionValue = std::variant<bool, std::int64_t, double, std::string>;
    using Options = std::map<std::string, OptionValue, std::less<>>;
    using SuccessCallback = std::function<void(const VemoResponse& response)>;
    using ErrorCallback = std::function<void(const VemoError& error, const std::optional<VemoResponse>& response)>;

    static void initialize(const std::string& publicKey, const Options& options = {});
    static void process(std::shared_ptr<ViewController> viewController, const std::string& createPaymentAnswer,
                        SuccessCallback onSuccess, ErrorCallback onError);

    // Test mode only, for trying a host against the payment-server simulator on this machine: from
    // now on a payment made with a test public key whose description is in test mode is sent to
    // https://127.0.0.1:<port>, and `authorityPem` (the PEM certificate authority that signed the
    // simulator's certificate) is trusted for the address 127.0.0.1 alone, by the library's HTTPS
    // client and its 3-D Secure page. Any other payment (a production key, or a description in
    // production mode) never goes there, and every other server's certificate is checked as always. Throws "MOB_999" "INVALID_ARGUMENT" for a port outside 1-65535 or a text
    // without a PEM certificate.
    static void useLoopbackTestServer(int port, const std::string& authorityPem);
    // The library's version, e.g. "2.1.0", or "2.1.0_RC_57" in an integration build.
    static std::string getSDKVersion();
    // The formToken version the library accepts; the merchant's server asks for it when it
    // creates the payment.
    static int getFormTokenVersion();
};

}  // namespace vemo
