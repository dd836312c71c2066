/*
 * Allocates zero-filled bitmaps with 8 bits per component, the two public makers differing only in
 * pixel size and bitmap info.
 */
#include "platform/desktop/Image.h"

namespace platform::desktop {

namespace {

constexpr std::size_t rowAlignment = 64;

// Rounds up to a multiple of 64: the 66 bytes of 22 RGB pixels become 128, while 64 stays 64.
std::size_t paddedRow(std::size_t bytes) {
    return (bytes + rowAlignment - 1) / rowAlignment * rowAlignment;
}

Image makeImage(int width, int height, int bitsPerPixel, std::uint32_t bitmapInfo) {
    Image image;
    image.width = width;
    image.height = height;
    image.bitsPerComponent = 8;
    image.bitsPerPixel = bitsPerPixel;
    // The width is widened first so that the product is computed in size_t rather than int.
    image.bytesPerRow = paddedRow(static_cast<std::size_t>(width) * (bitsPerPixel / 8));
    image.bitmapInfo = bitmapInfo;
    image.bytes.assign(image.bytesPerRow * static_cast<std::size_t>(height), 0);
    return image;
}

} // namespace

Image makeCaptureImage(int width, int height) {
    return makeImage(width, height, 32,
                     bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little);
}

Image makeRgbImage(int width, int height) {
    return makeImage(width, height, 24, bitmap_info::AlphaNone);
}

} // namespace platform::desktop
