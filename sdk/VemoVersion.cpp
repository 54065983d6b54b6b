// The version calls of the entry class.
#include <vemo/Vemo.h>

#include "sdk/Manager/DNA/DNAParser.h"
#include "sdk/Util/SDKVersion.h"

namespace vemo {

std::string Vemo::getSDKVersion() { return SDKVersion::current(); }

// The formToken version is the payment description version the decoder accepts.
int Vemo::getFormTokenVersion() { return static_cast<int>(DNAParser::dnaVersionSupported); }

}  // namespace vemo
