#pragma once

#include "platform/desktop/Image.h"
#include "platform/desktop/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <optional>

namespace platform::desktop {

// Copies pixels of the root window into images: through a shared-memory segment that the server
// writes into (grown as needed and kept), or with a plain XGetImage where shared memory is not
// available (a server on another machine). On the connection's thread.
class X11ScreenGrabber {
public:
    explicit X11ScreenGrabber(X11Connection& connection);
    ~X11ScreenGrabber();
    X11ScreenGrabber(const X11ScreenGrabber&) = delete;
    X11ScreenGrabber& operator=(const X11ScreenGrabber&) = delete;

    // The rectangle in root pixels, already inside the screen. Captured images are opaque 8-bit
    // BGRA in memory (alpha first, 32-bit little-endian), as the virtual desktop's.
    std::optional<Image> grab(int x, int y, int width, int height);

    // Only the server's copy into shared memory, for measuring it; false without shared memory.
    bool grabIntoSharedMemory(int x, int y, int width, int height);

private:
    XImage* sharedImage(int width, int height);
    void releaseSegment();

    X11Connection& connection_;
    bool sharedMemory_ = false;
    XShmSegmentInfo segment_{};
    std::size_t segmentSize_ = 0;
};

} // namespace platform::desktop
