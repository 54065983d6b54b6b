#pragma once
// Plain geometry values of the screen stand-in: points, sizes, rectangles, insets and affine
// transforms, in points (not pixels). Values, no identity; usable on any thread.

#include <algorithm>

#include "platform/foundation/Export.h"

namespace plat::ui {

using CGFloat = double;

struct PLAT_EXPORT Point {
    CGFloat x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct PLAT_EXPORT Size {
    CGFloat width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct PLAT_EXPORT Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) : origin{x, y}, size{w, h} {}

    CGFloat minX() const { return std::min(origin.x, origin.x + size.width); }
    CGFloat maxX() const { return std::max(origin.x, origin.x + size.width); }
    CGFloat minY() const { return std::min(origin.y, origin.y + size.height); }
    CGFloat maxY() const { return std::max(origin.y, origin.y + size.height); }
    CGFloat midX() const { return origin.x + size.width / 2; }
    CGFloat midY() const { return origin.y + size.height / 2; }
    CGFloat width() const { return size.width < 0 ? -size.width : size.width; }
    CGFloat height() const { return size.height < 0 ? -size.height : size.height; }
    // Half-open: a point on the right or bottom edge is outside, as the platform counts it.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool operator==(const Rect&) const = default;
};

struct PLAT_EXPORT EdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// Recorded, never applied to frames (no renderer): the transforms the screens set are read back.
struct PLAT_EXPORT AffineTransform {
    CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    static AffineTransform scale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(CGFloat x, CGFloat y) { return {1, 0, 0, 1, x, y}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace plat::ui
