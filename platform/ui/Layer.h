#pragma once
// The drawing attributes of one view (`view.layer()`), recorded for tests: corners, border,
// shadow, anchor point. `isHidden` and `masksToBounds` are the same storage as the view's
// `isHidden` and `clipsToBounds`. Owned by its view; main thread only.

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/foundation/Export.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {

struct PLAT_EXPORT RoundedRect {
    Rect rect;
    CGFloat radius = 0;
    bool operator==(const RoundedRect&) const = default;
};
using ShadowPath = std::variant<Rect, RoundedRect>;

// Corner bits of `maskedCorners`.
enum CornerMask : unsigned {
    kMinXMinYCorner = 1,
    kMaxXMinYCorner = 2,
    kMinXMaxYCorner = 4,
    kMaxXMaxYCorner = 8,
    kAllCorners = 15,
};

class PLAT_EXPORT Layer {
public:
    CGFloat cornerRadius = 0;
    bool masksToBounds = false;
    std::optional<Color> borderColor;
    CGFloat borderWidth = 0;
    Color shadowColor = Color::black();
    float shadowOpacity = 0;
    Size shadowOffset{0, -3};
    CGFloat shadowRadius = 3;
    std::optional<ShadowPath> shadowPath;
    unsigned maskedCorners = kAllCorners;
    Point anchorPoint{0.5, 0.5};
    bool isHidden = false;
};

}  // namespace plat::ui
