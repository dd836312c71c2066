#pragma once

#include "platform/desktop/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace platform::desktop {

using DisplayID = std::uint32_t;

struct Display {
    DisplayID id = 0;
    Rect bounds;                // display coordinates, in points
    std::size_t pixelsWide = 0; // the size of the display's mode
    std::size_t pixelsHigh = 0;
    Rect visibleFrame; // screen coordinates (origin bottom-left), without menu bar and Dock
    double backingScaleFactor = 1;
    Size resolution{72, 72}; // dots per inch
};

struct DisplayStream {
    DisplayID display = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    std::int32_t pixelFormat = 0;
};

} // namespace platform::desktop
