#pragma once
// Text metrics: a line is as wide as the display showing the views draws it (DisplayObserver's
// lineWidth, asked on the main thread), else deterministic (no font files): every grapheme, a
// space too, advances 0.5 × pointSize. A line is 1.2 × pointSize high. Lines break at "\n"; within
// `constraint.width` (when > 0) words wrap greedily at spaces, and a word longer than the width
// breaks between graphemes. The result's width is the widest line, its height lines × line height;
// empty text measures 0×0. Usable on any thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {

enum StringDrawingOptions : unsigned { kUsesLineFragmentOrigin = 1u << 0 };

PLAT_EXPORT Rect boundingRect(std::string_view text, Size constraint, const Font& font,
                              unsigned options = kUsesLineFragmentOrigin);

// The lines the text is broken into for `maxWidth` (<= 0: no wrapping), as measured above.
PLAT_EXPORT std::vector<std::string> wrapLines(std::string_view text, double maxWidth, const Font& font);

}  // namespace plat::ui
