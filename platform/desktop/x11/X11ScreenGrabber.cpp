/*
 * Copies a rectangle of the root window into an opaque 32-bit image. The preferred path lets the
 * server write into a shared memory segment that is kept between grabs and replaced only when a
 * larger one is needed. When shared memory cannot be set up, it is switched off for the life of
 * the object and grab uses plain XGetImage requests. Either way toImage makes an independent copy,
 * so the result does not depend on the segment.
 */
#include "platform/desktop/x11/X11ScreenGrabber.h"

#include <X11/Xutil.h>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::desktop {

namespace {

// Opaque BGRA (alpha first, 32-bit little-endian): the ARGB ints callers mostly ask for, so that
// handing the pixels over needs no conversion.
constexpr std::uint32_t opaqueBgraLayout =
    bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little;

// True when the bytes in memory already run blue, green, red, unused, so that rows can be copied
// without touching single pixels.
bool isBgrx(const XImage& image) {
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst &&
           image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

// Counts the zero bits below the mask: 0xF800, the red of a 16-bit visual, gives 11. An empty mask
// gives 0 instead of looping forever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Stretches a channel of any width to 0 to 255. With mask 0xF800 the maximum is 31, so a field of
// 31 becomes 255 and one of 16 becomes 16 * 255 / 31 = 131.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) {
        return 0;
    }
    unsigned long maximum = mask >> shiftOf(mask);
    return static_cast<std::uint8_t>(((pixel & mask) >> shiftOf(mask)) * 255 / maximum);
}

Image toImage(XImage& source) {
    Image image;
    image.width = source.width;
    image.height = source.height;
    image.bitsPerComponent = 8;
    image.bitsPerPixel = 32;
    image.bytesPerRow = static_cast<std::size_t>(source.width) * 4;
    image.bitmapInfo = opaqueBgraLayout;
    const std::size_t rows = static_cast<std::size_t>(source.height);
    if (isBgrx(source)) {
        // Appending avoids clearing the buffer first; the rows are copied as they are.
        image.bytes.reserve(image.bytesPerRow * rows);
        const auto* data = reinterpret_cast<const std::uint8_t*>(source.data);
        // The server may pad its rows; without padding one copy takes them all, otherwise each row
        // is copied without its padding.
        if (static_cast<std::size_t>(source.bytes_per_line) == image.bytesPerRow) {
            image.bytes.insert(image.bytes.end(), data, data + image.bytesPerRow * rows);
        } else {
            for (std::size_t row = 0; row < rows; ++row) {
                const auto* start = data + row * static_cast<std::size_t>(source.bytes_per_line);
                image.bytes.insert(image.bytes.end(), start, start + image.bytesPerRow);
            }
        }
        // The server leaves the fourth byte undefined; the pixels on screen are opaque.
        for (std::size_t alpha = 3; alpha < image.bytes.size(); alpha += 4) {
            image.bytes[alpha] = 0xFF;
        }
        return image;
    }
    // Other visuals (16-bit, other channel orders) go pixel by pixel through their masks.
    image.bytes.resize(image.bytesPerRow * rows);
    for (int y = 0; y < source.height; ++y) {
        std::uint8_t* out = image.bytes.data() + static_cast<std::size_t>(y) * image.bytesPerRow;
        for (int x = 0; x < source.width; ++x, out += 4) {
            unsigned long pixel = XGetPixel(&source, x, y);
            out[0] = channel(pixel, source.blue_mask);
            out[1] = channel(pixel, source.green_mask);
            out[2] = channel(pixel, source.red_mask);
            out[3] = 0xFF;
        }
    }
    return image;
}

} // namespace

X11ScreenGrabber::X11ScreenGrabber(X11Connection& connection) : connection_(connection) {
    // 0 is a valid segment id, so -1 stands for no segment.
    segment_.shmid = -1;
    XDisplay* display = connection.display();
    sharedMemory_ = display && XShmQueryExtension(display);
}

X11ScreenGrabber::~X11ScreenGrabber() {
    releaseSegment();
}

// Does nothing without a segment, so it can be called at any time. The server is told to detach
// first, if the connection still exists; our own mapping goes in any case.
void X11ScreenGrabber::releaseSegment() {
    if (segment_.shmid < 0) {
        return;
    }
    if (XDisplay* display = connection_.display()) {
        XShmDetach(display, &segment_);
        XSync(display, False);
    }
    shmdt(segment_.shmaddr);
    segment_ = XShmSegmentInfo{};
    segment_.shmid = -1;
    segmentSize_ = 0;
}

// Returns an image header whose pixels lie in segment_, or null when shared memory is not
// available. The caller destroys the header but leaves the segment alone, and the next grab
// overwrites the pixels.
XImage* X11ScreenGrabber::sharedImage(int width, int height) {
    XDisplay* display = connection_.display();
    if (!sharedMemory_ || !display) {
        return nullptr;
    }
    int screen = DefaultScreen(display);
    // Created without data, because the row length Xlib works out here is what decides the size of
    // the segment.
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &segment_, width, height);
    if (!image) {
        return nullptr;
    }
    std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * height;
    // The segment only grows: after a grab of 1920 x 1080 at 32 bits, 8294400 bytes, one of 800 x
    // 600 fits into the same memory.
    if (size > segmentSize_) {
        releaseSegment();
        int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        void* address = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            if (id >= 0) {
                shmctl(id, IPC_RMID, nullptr);
            }
            XDestroyImage(image);
            sharedMemory_ = false;
            return nullptr;
        }
        segment_.shmid = id;
        segment_.shmaddr = static_cast<char*>(address);
        segment_.readOnly = False;
        XShmAttach(display, &segment_);
        // XShmAttach only queues the request. Waiting for the server here makes a refusal known
        // before the error is checked below, and lets the server attach before the segment is
        // marked for removal.
        XSync(display, False);
        // Marked for removal at once: the segment goes away with the last process detaching,
        // also when this one dies.
        shmctl(id, IPC_RMID, nullptr);
        if (connection_.takeError() != 0) {
            // A server on another machine cannot attach our memory: plain requests from now on.
            shmdt(segment_.shmaddr);
            segment_ = XShmSegmentInfo{};
            segment_.shmid = -1;
            sharedMemory_ = false;
            XDestroyImage(image);
            return nullptr;
        }
        segmentSize_ = size;
    }
    image->data = segment_.shmaddr;
    image->obdata = reinterpret_cast<char*>(&segment_);
    return image;
}

// Leaves the pixels in the segment without converting them, and reports only whether the server
// delivered them.
bool X11ScreenGrabber::grabIntoSharedMemory(int x, int y, int width, int height) {
    XImage* image = sharedImage(width, height);
    if (!image) {
        return false;
    }
    bool ok = XShmGetImage(connection_.display(), connection_.root(), image, x, y, AllPlanes);
    image->data = nullptr; // the segment stays ours
    XDestroyImage(image);
    return ok && !connection_.lost();
}

std::optional<Image> X11ScreenGrabber::grab(int x, int y, int width, int height) {
    XDisplay* display = connection_.display();
    if (!display || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // The fallback below is for missing shared memory only; when the request itself fails, the
    // result is empty and no plain request follows.
    if (XImage* image = sharedImage(width, height)) {
        std::optional<Image> result;
        if (XShmGetImage(display, connection_.root(), image, x, y, AllPlanes) &&
            !connection_.lost()) {
            result = toImage(*image);
        }
        // toImage has copied the pixels by now, so only the header is given up and the segment
        // stays for the next grab.
        image->data = nullptr;
        XDestroyImage(image);
        return result;
    }
    XImage* image = XGetImage(display, connection_.root(), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // A rectangle reaching beyond the screen makes the server answer with an error and XGetImage
    // return null, so the error is collected here before the image is checked.
    connection_.takeError();
    if (!image) {
        return std::nullopt;
    }
    Image result = toImage(*image);
    // Unlike the shared path, this image owns its pixels, and destroying it frees them.
    XDestroyImage(image);
    return result;
}

} // namespace platform::desktop
