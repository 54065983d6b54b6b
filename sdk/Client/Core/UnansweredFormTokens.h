#pragma once
// The formTokens of this process whose payment had an attempt that may have reached the server
// without a usable answer (ErrorCodes.h), each with the last such failure. The app may hand the
// same createPayment answer to `process` again: the server's double-submit answer to that payment
// is then no refusal either (VADClient), and its end says the server may hold it (PaymentEnding).
// Kept for the life of the process, by the SHA-256 digest of the formToken only: a formToken is
// never stored, compared or logged in the clear here. At most `kCapacity` tokens; the oldest goes
// first.
// Thread-safety: any thread. `digestOf` calls the crypto library: made where the payment starts
// (VADConfig), never on a networking thread, which may still end an attempt while the process
// exits; the registry itself is never destroyed for the same reason.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include <vemo/VemoError.h>

namespace vemo {

class UnansweredFormTokens {
public:
    UnansweredFormTokens() = delete;

    static constexpr std::size_t kCapacity = 256;
    using Digest = std::array<unsigned char, 32>;

    static Digest digestOf(std::string_view formToken);

    static void remember(const Digest& formToken, const VemoError& failure);
    // The last failure remembered for the formToken, or none.
    static std::optional<VemoError> failureOf(const Digest& formToken);
};

}  // namespace vemo
