#pragma once
// What the library's C calls share (vemo/vemo.h, and the GTK presentation's vemo/vemo_gtk.h): the
// C error and response objects, the error out-parameter, the argument checks and the C callbacks
// turned into the entry class's callbacks. Any thread. The GTK presentation is a shared object of its
// own, so these calls leave the library (VEMO_EXPORT).

#include <exception>
#include <string>

#include <vemo/ErrorType.h>
#include <vemo/Vemo.h>
#include <vemo/VemoExport.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo.h>

struct vemo_error {
    vemo::VemoError error;
    std::string domain;
};

struct vemo_response {
    std::string text;
};

namespace vemo::capi {

// A new C error (the caller frees it); its domain names the error's class.
VEMO_EXPORT vemo_error* makeError(const VemoError& error);
// Stores `error` in `out` (or frees it when `out` is null); returns false.
VEMO_EXPORT bool fail(vemo_error** out, vemo_error* error);
// Fails with "MOB_999" "Invalid argument", detail "INVALID_ARGUMENT" and the argument's name.
VEMO_EXPORT bool invalidArgument(vemo_error** out, const char* name);
// Not null, and valid UTF-8.
VEMO_EXPORT bool validText(const char* text);
// The checks every payment call makes: the answer is text, both callbacks are given.
VEMO_EXPORT bool checkProcessArguments(const char* createPaymentAnswer, vemo_success_callback onSuccess,
                                       vemo_error_callback onError, vemo_error** out);
// The C callbacks as the entry class's, with the host's user pointer; what they are handed lives
// only during the call.
VEMO_EXPORT Vemo::SuccessCallback successCallback(vemo_success_callback onSuccess, void* userData);
VEMO_EXPORT Vemo::ErrorCallback errorCallback(vemo_error_callback onError, void* userData);

// Runs `body`, turning what it throws into the error out-parameter.
template <class F> bool guarded(vemo_error** out, F&& body) {
    try {
        body();
        return true;
    } catch (const VemoError& error) {
        return fail(out, makeError(error));
    } catch (const std::exception&) {
        return fail(out, makeError(VemoMobError(ErrorType::kUnexpectedError)));
    }
}

}  // namespace vemo::capi
