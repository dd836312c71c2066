#pragma once

#include "platform/desktop/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::desktop {

// Redraws an image into a new buffer of width × height pixels with the image's own number of
// components per pixel (bits per pixel / bits per component) and rows of exactly that many bytes,
// laid out as bitmapInfo says, scaled with the interpolation quality. Width, height and the
// image's bits per component must be positive.
//
// Like the platform's bitmap contexts, only 8-bit RGB layouts with 32 bits per pixel can be drawn
// into; for any other layout the buffer comes back zero-filled, as if the drawing context could
// not be created.
std::vector<std::uint8_t> redrawImage(const Image& image, std::uint32_t bitmapInfo, int width,
                                      int height, int interpolationQuality);

// The same into a buffer of exactly redrawSize() bytes, every one of which it writes, so the
// buffer need not be cleared first.
void redrawImageInto(const Image& image, std::uint32_t bitmapInfo, int width, int height,
                     int interpolationQuality, std::span<std::uint8_t> buffer);
std::size_t redrawSize(const Image& image, int width, int height);

} // namespace platform::desktop
