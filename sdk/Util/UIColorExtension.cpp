/*
 * Turns hexadecimal text into a colour by scanning one integer and splitting it into bytes.
 */
#include "sdk/Util/UIColorExtension.h"

#include "platform/foundation/NumberParse.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Color.h"

#include <string>

namespace vemo {

plat::ui::Color colorFromHexString(std::string_view hexString, double alpha) {
    const std::string trimmed = plat::trim(hexString, plat::TrimSet::WhitespacesAndNewlines);
    const size_t start = (!trimmed.empty() && trimmed.front() == '#') ? 1 : 0;
    const uint32_t value = plat::scanHexInt32(trimmed, start);
    // "#1A2B3C" gives the bytes 26, 43 and 60, or about 0.10, 0.17 and 0.24 after the division.
    const double red = static_cast<double>((value >> 16) & 0xFF) / 255.0;
    const double green = static_cast<double>((value >> 8) & 0xFF) / 255.0;
    const double blue = static_cast<double>(value & 0xFF) / 255.0;
    return plat::ui::Color::rgb(red, green, blue, alpha);
}

}  // namespace vemo
