/*
 * Asks the X server which modifier keys are held and translates its state bits into the platform's
 * flags. The library is loaded at run time, so a system without it, like one without a display,
 * simply gives no answer. Each step depends on the one before: library, functions, connection,
 * root window, pointer query; the first that fails ends the attempt with an empty result.
 */
#include "platform/appkit/Event.h"

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <xcb/xcb.h>

namespace platform::appkit {

namespace {

// Bits of the state word as the X protocol defines them. Mod1 and Mod4 have no fixed keys there;
// Alt and Super are the customary assignment.
constexpr unsigned xShiftMask = 1 << 0;
constexpr unsigned xLockMask = 1 << 1;
constexpr unsigned xControlMask = 1 << 2;
constexpr unsigned xMod1Mask = 1 << 3; // Alt
constexpr unsigned xMod4Mask = 1 << 6; // Super

struct LibraryClose {
    void operator()(void* handle) const { dlclose(handle); }
};

// xcb allocates replies with malloc and leaves freeing them to the caller.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

// The X protocol library rather than Xlib: the launcher asks this on every start, and Xlib's
// larger library and its extra requests while connecting cost about a millisecond more.
struct XcbLibrary {
    // decltype takes only the type from the header, so the program does not need to link against
    // the library.
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) connectionHasError = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;
    decltype(&xcb_screen_next) screenNext = nullptr;
    decltype(&xcb_query_pointer) queryPointer = nullptr;
    decltype(&xcb_query_pointer_reply) queryPointerReply = nullptr;

    // Stops at the first missing function and leaves the later pointers null, so the table may be
    // used only after this returned true.
    bool load(void* library) {
        return find(library, "xcb_connect", connect) &&
               find(library, "xcb_connection_has_error", connectionHasError) &&
               find(library, "xcb_disconnect", disconnect) &&
               find(library, "xcb_get_setup", getSetup) &&
               find(library, "xcb_setup_roots_iterator", setupRootsIterator) &&
               find(library, "xcb_screen_next", screenNext) &&
               find(library, "xcb_query_pointer", queryPointer) &&
               find(library, "xcb_query_pointer_reply", queryPointerReply);
    }

private:
    template <typename Function>
    static bool find(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

// The root window of the screen the display name chose, if the server has that screen.
std::optional<xcb_window_t> rootWindow(const XcbLibrary& xcb, xcb_connection_t* connection,
                                       int screen) {
    auto roots = xcb.setupRootsIterator(xcb.getSetup(connection));
    // rem counts the screens left, including the current one. For display ":0.1" screen is 1: one
    // step is taken, and on a server with a single screen rem falls to 0, so there is no root
    // window.
    for (int i = 0; i < screen && roots.rem > 0; ++i) {
        xcb.screenNext(&roots);
    }
    if (roots.rem <= 0) {
        return std::nullopt;
    }
    return roots.data->root;
}

} // namespace

// Shift with Alt arrives as 0x1 | 0x8 = 0x9 and becomes 0x20000 | 0x80000 = 0xA0000. Bits not
// tested here, such as the mouse buttons, are dropped.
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
    // Declared before the connection so that it is destroyed after it: disconnect is code inside
    // this library and must still be loaded when the connection closes.
    std::unique_ptr<void, LibraryClose> library(dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL));
    XcbLibrary xcb;
    if (!library || !xcb.load(library.get())) {
        return std::nullopt;
    }
    int screen = 0;
    // A failed connection is an object too, and only disconnecting frees it.
    std::unique_ptr<xcb_connection_t, decltype(xcb.disconnect)> connection(
        xcb.connect(display, &screen), xcb.disconnect);
    if (!connection || xcb.connectionHasError(connection.get()) != 0) {
        return std::nullopt;
    }
    auto root = rootWindow(xcb, connection.get(), screen);
    if (!root) {
        return std::nullopt;
    }
    // The inner call only queues the request; the outer one sends it and waits for the answer. The
    // null argument discards error details, leaving a null reply as the sign of failure.
    std::unique_ptr<xcb_query_pointer_reply_t, ReplyFree> reply(xcb.queryPointerReply(
        connection.get(), xcb.queryPointer(connection.get(), *root), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return modifierFlagsFromXState(reply->mask);
}

} // namespace platform::appkit
