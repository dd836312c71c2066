#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11ScreenGrabber.h"

#include <cmath>
#include <set>

namespace platform::desktop {

namespace {

// The four pixel formats a display stream can deliver.
const std::set<std::int32_t> streamPixelFormats{0x42475241 /* BGRA */, 0x6c313072 /* l10r */,
                                                0x34323076 /* 420v */, 0x34323066 /* 420f */};

} // namespace

std::shared_ptr<const Image> X11Desktop::createDisplayImage(DisplayID id,
                                                            const std::optional<Rect>& rect) {
    return connection_->call([&]() -> std::shared_ptr<const Image> {
        X11Layout current = layout();
        const X11Monitor* monitor = current.monitor(id);
        if (!monitor) {
            return nullptr;
        }
        Rect bounds = current.display(*monitor).bounds;
        Rect wanted = rect ? intersection(bounds, *rect) : bounds;
        if (isEmpty(wanted)) {
            return nullptr;
        }
        // Whole pixels that cover the rectangle, inside the monitor.
        Point topLeft = current.toRootPixel(wanted.origin);
        Point bottomRight = current.toRootPixel(Point{maxX(wanted), maxY(wanted)});
        int left = std::max(monitor->x, static_cast<int>(std::floor(topLeft.x)));
        int top = std::max(monitor->y, static_cast<int>(std::floor(topLeft.y)));
        int right =
            std::min(monitor->x + monitor->width, static_cast<int>(std::ceil(bottomRight.x)));
        int bottom =
            std::min(monitor->y + monitor->height, static_cast<int>(std::ceil(bottomRight.y)));
        auto image = grabber_->grab(left, top, right - left, bottom - top);
        if (!image) {
            return nullptr;
        }
        return std::make_shared<const Image>(std::move(*image));
    });
}

// The bridge offers no way to start a stream, so a stream is only its description: no frames are
// ever produced, and nothing watches the screen for it.
std::shared_ptr<DisplayStream> X11Desktop::createDisplayStream(DisplayID id, int outputWidth,
                                                               int outputHeight,
                                                               std::int32_t pixelFormat) {
    if (outputWidth <= 0 || outputHeight <= 0 || !streamPixelFormats.count(pixelFormat) ||
        !display(id)) {
        return nullptr;
    }
    return std::make_shared<DisplayStream>(
        DisplayStream{id, outputWidth, outputHeight, pixelFormat});
}

// X lets every client of the server read the screen: there is no permission to ask for.
bool X11Desktop::preflightScreenCaptureAccess() {
    return true;
}

bool X11Desktop::requestScreenCaptureAccess() {
    return true;
}

} // namespace platform::desktop
