#pragma once
// How the library makes the `VemoResponse` it hands to the app from a decoded value: the value
// written as pretty-printed UTF-8 JSON text, escapes kept (so a signed "qx-answer" can be checked
// byte for byte). A value that cannot be written as a JSON document (not an object or array, a
// non-finite number, an object reference…) gives an empty response. Pure: any thread.

#include <vemo/VemoResponse.h>

#include "platform/foundation/Any.h"

namespace vemo {

VemoResponse makeVemoResponse(const plat::Any& value);

}  // namespace vemo
