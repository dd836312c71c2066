#include "platform/appkit/Event.h"

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace platform::appkit {

namespace {

// The few Xlib entry points used here, with Xlib's own signatures.
using Display = void;
using Window = unsigned long;
using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);
using DefaultRootWindow = Window (*)(Display*);
using QueryPointer = int (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*);

constexpr unsigned xShiftMask = 1 << 0;
constexpr unsigned xLockMask = 1 << 1;
constexpr unsigned xControlMask = 1 << 2;
constexpr unsigned xMod1Mask = 1 << 3; // Alt
constexpr unsigned xMod4Mask = 1 << 6; // Super

struct LibraryClose {
    void operator()(void* handle) const { dlclose(handle); }
};

} // namespace

std::uint64_t Event::modifierFlagsFromXState(unsigned state) {
    std::uint64_t flags = 0;
    flags |= (state & xLockMask) != 0 ? std::uint64_t{CapsLock} : 0;
    flags |= (state & xShiftMask) != 0 ? std::uint64_t{Shift} : 0;
    flags |= (state & xControlMask) != 0 ? std::uint64_t{Control} : 0;
    flags |= (state & xMod1Mask) != 0 ? std::uint64_t{Option} : 0;
    flags |= (state & xMod4Mask) != 0 ? std::uint64_t{Command} : 0;
    return flags;
}

std::optional<std::uint64_t> Event::modifierFlags() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return std::nullopt;
    }
    std::unique_ptr<void, LibraryClose> library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL));
    if (!library) {
        return std::nullopt;
    }
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(library.get(), "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(library.get(), "XCloseDisplay"));
    auto rootWindow =
        reinterpret_cast<DefaultRootWindow>(dlsym(library.get(), "XDefaultRootWindow"));
    auto queryPointer = reinterpret_cast<QueryPointer>(dlsym(library.get(), "XQueryPointer"));
    if (!openDisplay || !closeDisplay || !rootWindow || !queryPointer) {
        return std::nullopt;
    }
    Display* connection = openDisplay(display);
    if (connection == nullptr) {
        return std::nullopt;
    }
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned state = 0;
    int onScreen = queryPointer(connection, rootWindow(connection), &root, &child, &rootX, &rootY,
                                &windowX, &windowY, &state);
    closeDisplay(connection);
    if (onScreen == 0 && root == 0) {
        return std::nullopt;
    }
    return modifierFlagsFromXState(state);
}

} // namespace platform::appkit
