#pragma once

#include "platform/cf/Object.h"

namespace platform::cf {

// The plain geometric structures that accessibility values carry, in double precision.
struct CGPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    double width = 0;
    double height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;
};

struct CFRange {
    Index location = 0;
    Index length = 0;
    bool operator==(const CFRange&) const = default;
};

} // namespace platform::cf
