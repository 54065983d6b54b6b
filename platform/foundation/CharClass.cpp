#include "platform/foundation/CharClass.h"

#include <unicode/uchar.h>

#include "platform/foundation/IcuText.h"

namespace plat {

namespace {
// True when some character's general category is in `mask` (ill-formed bytes read as U+FFFD).
bool hasCategory(std::string_view text, uint32_t mask) {
    return icutext::walkCodePoints(text, 0, [mask](int32_t c, size_t, size_t) {
               return (U_GET_GC_MASK(c < 0 ? 0xFFFD : c) & mask) == 0;
           }) < text.size();
}
}  // namespace

bool hasLetterOrMark(std::string_view text) { return hasCategory(text, U_GC_L_MASK | U_GC_M_MASK); }
bool hasPunctuation(std::string_view text) { return hasCategory(text, U_GC_P_MASK); }
bool hasSymbol(std::string_view text) { return hasCategory(text, U_GC_S_MASK); }

int decimalDigitValue(char32_t c) {
    if (c < 0x80) return isAsciiDigit(c) ? static_cast<int>(c - U'0') : -1;
    return u_charDigitValue(static_cast<UChar32>(c));  // -1 for anything but a decimal digit (Nd)
}

}  // namespace plat
