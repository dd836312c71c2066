#pragma once

#include "platform/desktop/Image.h"
#include "platform/desktop/virtual/Scene.h"

namespace platform::desktop {

// The pixels of a virtual display: its fill, then each painted rectangle in order, at the
// display's pixel size (points scaled by pixels per point).
Image paintDisplay(const SceneDisplay& display);

// The part of a display image under a rectangle in display coordinates, or an empty image when
// the rectangle misses the display.
Image cropToRect(const Image& image, const Display& display, const Rect& rect);

} // namespace platform::desktop
