#pragma once
// The payment-server simulator on this machine that test-mode payments are sent to when the host
// asks for it (Vemo::useLoopbackTestServer): https://127.0.0.1:<port>, whose certificate the given
// authority signed. The authority is trusted for that address only (the shared HTTPS transport
// checks transfers to 127.0.0.1 against it alone). Only a payment made with a test key whose
// description is in test mode uses the simulator (VADConfig); no other server's certificate check
// changes.
// Thread-safety: any thread. Not exported: the GTK presentation, a library of its own, reads the
// setting through the library's front-end calls (sdk/VemoInternal.h).

#include <optional>
#include <string>

namespace vemo {

class LoopbackTestServer {
public:
    struct Setting {
        int port = 0;
        std::string authorityPem;
        // "https://127.0.0.1:<port>".
        std::string origin() const;
    };

    // Sends test-mode payments to `port` from now on and trusts `authorityPem` for 127.0.0.1.
    // Throws "MOB_999" "INVALID_ARGUMENT" for a port outside 1-65535 or a text without a PEM
    // certificate, with nothing changed.
    static void use(int port, const std::string& authorityPem);
    // The simulator in use, if any.
    static std::optional<Setting> current();
};

}  // namespace vemo
