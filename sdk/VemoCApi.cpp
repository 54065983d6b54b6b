// The C interface of the entry class: checks every argument, turns exceptions into errors and the
// C callbacks into the entry class's callbacks. No exception leaves a function here: one that can
// allocate catches what it throws (memory short) and answers as the header says.
#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo.h>
#include <vemo/vemo_detail.h>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/foundation/Permanent.h"
#include "platform/foundation/Utf.h"
#include "sdk/CApiBridge.h"

struct vemo_options {
    vemo::Vemo::Options values;
};

using namespace vemo::capi;

extern "C" {

vemo_options* vemo_options_new(void) { return new (std::nothrow) vemo_options{}; }

bool vemo_options_set_string(vemo_options* options, const char* key, const char* value) {
    if (!options || !validText(key) || !validText(value)) return false;
    try {
        options->values[key] = std::string(value);
        return true;
    } catch (...) {  // NOLINT: memory is short; the options stay as they were
        return false;
    }
}

bool vemo_options_set_bool(vemo_options* options, const char* key, bool value) {
    if (!options || !validText(key)) return false;
    try {
        options->values[key] = value;
        return true;
    } catch (...) {  // NOLINT: memory is short; the options stay as they were
        return false;
    }
}

void vemo_options_free(vemo_options* options) { delete options; }

bool vemo_initialize(const char* public_key, const vemo_options* options, vemo_error** error_out) {
    if (!validText(public_key)) return invalidArgument(error_out, "public_key");
    return guarded(error_out,
                   [&] { vemo::Vemo::initialize(public_key, options ? options->values : vemo::Vemo::Options{}); });
}

bool vemo_use_loopback_test_server(int port, const char* authority_pem, vemo_error** error_out) {
    if (!validText(authority_pem)) return invalidArgument(error_out, "authority_pem");
    return guarded(error_out, [&] { vemo::Vemo::useLoopbackTestServer(port, authority_pem); });
}

bool vemo_process(const char* create_payment_answer, vemo_success_callback on_success, vemo_error_callback on_error,
                  void* user_data, vemo_error** error_out) {
    if (!checkProcessArguments(create_payment_answer, on_success, on_error, error_out)) return false;
    return guarded(error_out, [&] {
        vemo::Vemo::process(nullptr, create_payment_answer, successCallback(on_success, user_data),
                            errorCallback(on_error, user_data));
    });
}

const char* vemo_error_code(const vemo_error* error) { return error ? error->error.errorCode().c_str() : ""; }
const char* vemo_error_message(const vemo_error* error) { return error ? error->error.errorMessage().c_str() : ""; }
const char* vemo_error_detail_code(const vemo_error* error) {
    return error ? error->error.detailErrorCode().c_str() : "";
}
const char* vemo_error_detail_message(const vemo_error* error) {
    return error ? error->error.detailErrorMessage().c_str() : "";
}
bool vemo_error_is_technical(const vemo_error* error) { return error && error->error.isTechnicalError(); }
const char* vemo_error_domain(const vemo_error* error) { return error ? error->domain.c_str() : ""; }
int vemo_error_bridged_code(const vemo_error* error) { return error ? 1 : 0; }
vemo_error* vemo_error_copy(const vemo_error* error) {
    if (!error) return nullptr;
    try {
        return new vemo_error(*error);
    } catch (...) {  // NOLINT: memory is short: no copy, as the header says
        return nullptr;
    }
}
void vemo_error_free(vemo_error* error) { delete error; }

const uint8_t* vemo_response_data(const vemo_response* response, size_t* length) {
    if (length) *length = response ? response->text.size() : 0;
    return response ? reinterpret_cast<const uint8_t*>(response->text.data()) : nullptr;
}

const char* vemo_response_string(const vemo_response* response) { return response ? response->text.c_str() : ""; }

const char* vemo_sdk_version(void) {
    try {
        static const plat::Permanent<std::string> version(vemo::Vemo::getSDKVersion());
        return version->c_str();
    } catch (...) {  // NOLINT: memory is short (the next call tries again): no version to tell
        return "";
    }
}

int vemo_form_token_version(void) {
    try {
        return vemo::Vemo::getFormTokenVersion();
    } catch (...) {  // NOLINT: nothing to tell; 0 is no version
        return 0;
    }
}

}  // extern "C"
