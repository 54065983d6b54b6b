#pragma once
// What the library's C calls share (vemo/vemo.h, and the GTK presentation's vemo/vemo_gtk.h): the
// C error and response objects, the error out-parameter, the argument checks and the C callbacks
// turned into the entry class's callbacks. Any thread. Inline: each shared object that makes C calls
// (the library, the GTK presentation) has its own hidden copy, and none exports them.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vemo/ErrorType.h>
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo.h>
#include <vemo/vemo_detail.h>

#include "platform/foundation/Utf.h"

struct vemo_error {
    vemo::VemoError error;
    std::string domain;
};

struct vemo_response {
    std::string text;
};

namespace vemo::capi {

// A new C error (the caller frees it); its domain names the error's class. Throws when memory is
// short (std::bad_alloc).
inline vemo_error* makeError(const VemoError& error) {
    // The error records where it came from, also after copies made as a plain VemoError.
    return new vemo_error{error, error.isLibraryError() ? "VemoPaymentSDK.VemoMobError" : "VemoPaymentSDK.VemoError"};
}

// Stores `error` in `out` (or frees it when `out` is null); returns false.
inline bool fail(vemo_error** out, vemo_error* error) noexcept {
    if (out)
        *out = error;
    else
        delete error;
    return false;
}

// Fails with the error `make` makes; when even that fails (memory is short), `out` gets null.
template <class Make> bool failWith(vemo_error** out, Make&& make) noexcept {
    try {
        return fail(out, makeError(make()));
    } catch (...) {  // NOLINT: no error object can be made; the false return still says it failed
        return fail(out, nullptr);
    }
}

// Fails with "MOB_999" "Invalid argument", detail "INVALID_ARGUMENT" and the argument's name.
inline bool invalidArgument(vemo_error** out, const char* name) noexcept {
    return failWith(out, [name] {
        return VemoMobError(std::string(VemoMobError::unexpectedErrorErrorCode), "Invalid argument",
                            VEMO_DETAIL_INVALID_ARGUMENT, name, true);
    });
}

// Not null, and valid UTF-8.
inline bool validText(const char* text) noexcept { return text && plat::isValidUtf8(std::string_view(text)); }

// The checks every payment call makes: the answer is text, both callbacks are given.
inline bool checkProcessArguments(const char* createPaymentAnswer, vemo_success_callback onSuccess,
                                  vemo_error_callback onError, vemo_error** out) noexcept {
    if (!validText(createPaymentAnswer)) return invalidArgument(out, "create_payment_answer");
    if (!onSuccess) return invalidArgument(out, "on_success");
    if (!onError) return invalidArgument(out, "on_error");
    return true;
}

// The C callbacks as the entry class's, with the host's user pointer; what they are handed lives
// only during the call.
inline Vemo::SuccessCallback successCallback(vemo_success_callback onSuccess, void* userData) {
    return [onSuccess, userData](const VemoResponse& response) {
        const vemo_response bridged{response.getResponseDataString()};
        onSuccess(&bridged, userData);
    };
}

inline Vemo::ErrorCallback errorCallback(vemo_error_callback onError, void* userData) {
    return [onError, userData](const VemoError& error, const std::optional<VemoResponse>& response) {
        const std::unique_ptr<vemo_error> bridgedError(makeError(error));
        std::optional<vemo_response> bridgedResponse;
        if (response) bridgedResponse = vemo_response{response->getResponseDataString()};
        onError(bridgedError.get(), bridgedResponse ? &*bridgedResponse : nullptr, userData);
    };
}

// Runs `body`, turning what it throws into the error out-parameter: a VemoError as itself, any
// other exception as "MOB_999". Nothing leaves a C function.
template <class F> bool guarded(vemo_error** out, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (const VemoError& error) {
        return failWith(out, [&error]() -> const VemoError& { return error; });
    } catch (...) {
        return failWith(out, [] { return VemoMobError(ErrorType::kUnexpectedError); });
    }
}

}  // namespace vemo::capi
