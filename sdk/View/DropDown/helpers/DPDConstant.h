#pragma once
// The drop-down list's defaults, in one place: the row cell's reuse identifier, the look (colours,
// font, corner radius, row height, shadow), the margin the layout keeps from the window's edges and
// from the keyboard, and the entrance/exit animation. Lists copy these at creation; callers then
// change them per list or class-wide through the appearance proxy.
// `UI::TextFont()` is decided once, at first read: the theme's preferred font at 15 points (no font
// at all when the platform has no face of that name), else the system font at 15 points. A theme
// loaded afterwards does not change it (until the statics are reset for a test).
// Thread-safety: the font is computed once under the platform's once-only initialisation; the
// other members are constants.

#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace vemo {

struct DPDConstant {
    struct ReusableIdentifier {
        static constexpr const char* DropDownCell = "DropDownCell";
    };
    struct UI {
        static constexpr plat::ui::Color TextColor{0, 0, 0, 1};
        static constexpr plat::ui::Color SelectedTextColor{0, 0, 0, 1};
        static const std::optional<plat::ui::Font>& TextFont();
        static constexpr plat::ui::Color BackgroundColor{0.94, 0.94, 0.94, 1};
        static constexpr plat::ui::Color SelectionBackgroundColor{0.89, 0.89, 0.89, 1};
        static constexpr plat::ui::Color SeparatorColor{0, 0, 0, 0};
        static constexpr plat::ui::CGFloat CornerRadius = 2;
        static constexpr plat::ui::CGFloat RowHeight = 44;
        static constexpr plat::ui::CGFloat HeightPadding = 20;
        struct Shadow {
            static constexpr plat::ui::Size Offset{0, 0};
            static constexpr float Opacity = 0.4f;
            static constexpr plat::ui::CGFloat Radius = 8;
        };
    };
    struct Animation {
        static constexpr double Duration = 0.15;
        static constexpr unsigned EntranceOptions = plat::ui::kAllowUserInteraction | plat::ui::kCurveEaseOut;
        static constexpr unsigned ExitOptions = plat::ui::kAllowUserInteraction | plat::ui::kCurveEaseIn;
        static constexpr plat::ui::AffineTransform DownScaleTransform{0.9, 0, 0, 0.9, 0, 0};
    };
};

}  // namespace vemo
