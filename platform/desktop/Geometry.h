#pragma once

#include "platform/cf/Geometry.h"

#include <algorithm>

namespace platform::desktop {

// The platform's geometric structures, shared with the accessibility values that carry them.
// Rectangles are in display coordinates unless said otherwise: origin at the top-left corner of
// the main display, y growing downwards.
using Point = cf::CGPoint;
using Size = cf::CGSize;
using Rect = cf::CGRect;
using Range = cf::CFRange;

inline double minX(const Rect& r) {
    return r.origin.x;
}
inline double minY(const Rect& r) {
    return r.origin.y;
}
inline double maxX(const Rect& r) {
    return r.origin.x + r.size.width;
}
inline double maxY(const Rect& r) {
    return r.origin.y + r.size.height;
}
inline bool isEmpty(const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

// Half-open, so that a point on the edge between two displays belongs to exactly one.
inline bool contains(const Rect& r, Point p) {
    return p.x >= minX(r) && p.x < maxX(r) && p.y >= minY(r) && p.y < maxY(r);
}

inline Rect intersection(const Rect& a, const Rect& b) {
    double left = std::max(minX(a), minX(b));
    double top = std::max(minY(a), minY(b));
    double right = std::min(maxX(a), maxX(b));
    double bottom = std::min(maxY(a), maxY(b));
    if (right <= left || bottom <= top) {
        return Rect{};
    }
    return Rect{{left, top}, {right - left, bottom - top}};
}

inline bool intersects(const Rect& a, const Rect& b) {
    return !isEmpty(intersection(a, b));
}

} // namespace platform::desktop
