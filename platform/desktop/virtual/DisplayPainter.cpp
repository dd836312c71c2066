/*
 * Paints a scene's display into an image and cuts parts out of such images. Painting fills the
 * whole display with its base colour and then lays the scene's rectangles over it. Both painting
 * and cropping turn points into pixels through the same conversion, so a crop lines up with what
 * was painted.
 */
#include "platform/desktop/virtual/DisplayPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::desktop {

namespace {

struct PixelBox {
    int left, top, right, bottom; // right and bottom exclusive
};

// Points to pixels, rounding outwards so that a rectangle covers every pixel it touches.
PixelBox toPixels(const Rect& local, const Display& display, int width, int height) {
    // Pixels per point, separately for each axis: 2880 pixels over 1440 points give 2.
    double sx = display.pixelsWide / display.bounds.size.width;
    double sy = display.pixelsHigh / display.bounds.size.height;
    // At 2 pixels per point, an edge pair of 10.2 and 20.1 points gives 20.4 and 40.2, which
    // widens to pixels 20 up to 41.
    PixelBox box{static_cast<int>(std::floor(minX(local) * sx)),
                 static_cast<int>(std::floor(minY(local) * sy)),
                 static_cast<int>(std::ceil(maxX(local) * sx)),
                 static_cast<int>(std::ceil(maxY(local) * sy))};
    // Keeps the box inside the image, as the callers use it for raw memory access. A box wholly
    // outside collapses to zero width or height.
    box.left = std::clamp(box.left, 0, width);
    box.right = std::clamp(box.right, 0, width);
    box.top = std::clamp(box.top, 0, height);
    box.bottom = std::clamp(box.bottom, 0, height);
    return box;
}

void fillBox(Image& image, const PixelBox& box, const SceneColor& color) {
    std::uint8_t a = color.alpha;
    // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives 25727 /
    // 255 = 100. At alpha 255 the colour is unchanged.
    auto pre = [a](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
    int bytesPerPixel = image.bitsPerPixel / 8;
    // Capture images are BGRA in memory with premultiplied alpha; RGB images have no alpha.
    std::uint8_t pixel[4] = {pre(color.blue), pre(color.green), pre(color.red), a};
    // Three-byte pixels are stored red first. The alpha byte stays in the array but is not copied,
    // since each copy takes bytesPerPixel bytes.
    if (bytesPerPixel == 3) {
        pixel[0] = pre(color.red);
        pixel[1] = pre(color.green);
        pixel[2] = pre(color.blue);
    }
    // An empty box has to leave before the first row is written, as the row copies below assume
    // there is one.
    if (box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    // Fill one row, then copy it: displays have millions of pixels.
    std::uint8_t* first = image.bytes.data() + image.bytesPerRow * box.top;
    for (int x = box.left; x < box.right; ++x) {
        std::memcpy(first + x * bytesPerPixel, pixel, bytesPerPixel);
    }
    std::size_t offset = static_cast<std::size_t>(box.left) * bytesPerPixel;
    std::size_t length = static_cast<std::size_t>(box.right - box.left) * bytesPerPixel;
    // Starts one row down because the first row is already filled. Rows are stepped by
    // bytesPerRow, which need not equal width times pixel size.
    for (int y = box.top + 1; y < box.bottom; ++y) {
        std::memcpy(image.bytes.data() + image.bytesPerRow * y + offset, first + offset, length);
    }
}

} // namespace

Image paintDisplay(const SceneDisplay& scene) {
    const Display& display = scene.display;
    int width = static_cast<int>(display.pixelsWide);
    int height = static_cast<int>(display.pixelsHigh);
    Image image = scene.rgb ? makeRgbImage(width, height) : makeCaptureImage(width, height);
    fillBox(image, PixelBox{0, 0, width, height}, scene.fill);
    // Scene order is stacking order: a later rectangle overwrites an earlier one, without
    // blending, even when its colour is translucent.
    for (const ScenePaint& paint : scene.paint) {
        fillBox(image, toPixels(paint.rect, display, width, height), paint.color);
    }
    return image;
}

// The rectangle is in the shared space of the displays, not relative to this one. It is clipped to
// the display, and an empty Image is returned when nothing remains.
Image cropToRect(const Image& image, const Display& display, const Rect& rect) {
    Rect onDisplay = intersection(rect, display.bounds);
    if (isEmpty(onDisplay)) {
        return Image{};
    }
    // Moves the origin to the display's corner: x = 1500 on a display starting at 1440 becomes 60.
    Rect local{{minX(onDisplay) - minX(display.bounds), minY(onDisplay) - minY(display.bounds)},
               onDisplay.size};
    // For the rectangle (700, 620) of 10 by 5 points at scale 2, the box runs from (1400, 1240) to
    // (1420, 1250), which is 20 by 10 pixels.
    PixelBox box = toPixels(local, display, image.width, image.height);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    if (width <= 0 || height <= 0) {
        return Image{};
    }
    // The part keeps the pixel format of its source, so rows can be copied as bytes without
    // converting colours.
    Image part =
        image.bitsPerPixel == 24 ? makeRgbImage(width, height) : makeCaptureImage(width, height);
    std::size_t bytesPerPixel = image.bitsPerPixel / 8;
    // Copied row by row because the narrower part has its own row length.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source =
            image.bytes.data() + image.bytesPerRow * (box.top + y) + bytesPerPixel * box.left;
        std::memcpy(part.bytes.data() + part.bytesPerRow * y, source, bytesPerPixel * width);
    }
    return part;
}

} // namespace platform::desktop
