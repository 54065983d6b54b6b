#pragma once
// A colour from a hexadecimal text such as "#1A2B3C": white space around it is ignored, one
// leading "#" is skipped, the digits (optionally after 0x) are read as far as they go into 32 bits
// (saturating at 0xFFFFFFFF; 0 when there are none), and the lowest 24 bits give red, green and
// blue. The opacity is always the given one. Never fails. Any thread.

#include <string_view>

namespace plat::ui {
struct Color;
}

namespace vemo {

plat::ui::Color colorFromHexString(std::string_view hexString, double alpha = 1.0);

}  // namespace vemo
