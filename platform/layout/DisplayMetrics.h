#pragma once
// The platform's standard sizes the display draws, measures and places views by, named once
// (internal to the platform). In points (one pixel at scale 1). Any thread (constants).

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace plat::layout::metrics {

// The system font's size: a text field's text and placeholder without a font of their own, and a
// toolbar item's title.
constexpr double kSystemFontSize = 17;
inline ui::Font systemFont() { return ui::Font::system(kSystemFontSize); }

// A rounded-rect text field: its text starts this far in from either side, and the field is this
// much taller than one line of its text.
constexpr double kTextFieldInset = 7;
constexpr double kTextFieldExtraHeight = 13;
// The grey outline a rounded-rect field without a border colour of its own gets.
constexpr double kTextFieldCornerRadius = 5;

// A switch is a pill of this size with a round knob inset by kSwitchKnobInset.
constexpr ui::Size kSwitchSize{51, 31};
constexpr double kSwitchKnobInset = 2;
constexpr double kSwitchKnobDiameter = kSwitchSize.height - 2 * kSwitchKnobInset;

// An activity indicator's size.
constexpr ui::Size kActivityIndicatorSize{20, 20};

// Between a button's image and its title.
constexpr double kButtonImageTitleGap = 12;
// A button's image beside a title starts this far in.
constexpr double kButtonImageInset = 8;

// A plain table cell's margin: its image and its text start this far in, its text ends this far
// before the right edge; a table's separators start this far in.
constexpr double kCellInset = 15;

// A toolbar is at least this tall.
constexpr double kToolbarHeight = 44;

// The system's tint (a system button's title, a template image, a toolbar item, the focus ring) and
// its separator grey (a table's separators, a toolbar's top line, a field's outline).
constexpr ui::Color kSystemTint{0, 0.478, 1, 1};
constexpr ui::Color kSeparatorColor{0.78, 0.78, 0.8, 1};

}  // namespace plat::layout::metrics
