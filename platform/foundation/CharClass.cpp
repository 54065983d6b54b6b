#include "platform/foundation/CharClass.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace plat {

namespace {
// True when some character's general category is in `mask` (ill-formed bytes read as U+FFFD).
bool hasCategory(std::string_view text, uint32_t mask) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) c = 0xFFFD;
        if ((U_GET_GC_MASK(c) & mask) != 0) return true;
    }
    return false;
}
}  // namespace

bool hasLetterOrMark(std::string_view text) { return hasCategory(text, U_GC_L_MASK | U_GC_M_MASK); }
bool hasPunctuation(std::string_view text) { return hasCategory(text, U_GC_P_MASK); }
bool hasSymbol(std::string_view text) { return hasCategory(text, U_GC_S_MASK); }

}  // namespace plat
