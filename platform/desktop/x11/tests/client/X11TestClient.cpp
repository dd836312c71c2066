// The tests' X client: shows top-level windows of known colours at known places, named and marked
// with this process's pid, and reports on standard output the key and button events they get.
//
//   x11-test-client NAME:WIDTHxHEIGHT+X+Y:RRGGBB[:INNER_WxINNER_H+INNER_X+INNER_Y:RRGGBB] ...
//
// Prints "ready" once every window is mapped and the first one has the input focus, then one line
// per event: "key <keysym>", "button <press|release> <n> <x> <y>" (window-relative).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// X and y are relative to the parent: the root for a top-level window, the outer window for an
// inner one.
struct Geometry {
    int width = 0, height = 0, x = 0, y = 0;
};

// Needs all four numbers: "640x480+10+20" gives width 640, height 480, x 10 and y 20, while
// "640x480" matches only two and is refused, with those two already written.
bool parseGeometry(const std::string& text, Geometry& geometry) {
    return std::sscanf(text.c_str(), "%dx%d+%d+%d", &geometry.width, &geometry.height, &geometry.x,
                       &geometry.y) == 4;
}

// The number is used directly as a pixel value, with no colormap lookup, so "FF0000" shows as red
// only where the visual lays out its pixels as RRGGBB.
unsigned long parseColour(const std::string& text) {
    return std::strtoul(text.c_str(), nullptr, 16);
}

// Keeps empty parts, so n separators give n + 1 parts: "a::b" becomes "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A missing or malformed outer geometry ends the process with status 2; a missing or malformed
// inner one only leaves the inner window out.
Window createWindow(Display* display, const std::string& spec) {
    auto parts = split(spec, ':');
    Geometry outer;
    if (parts.size() < 3 || !parseGeometry(parts[1], outer)) {
        std::fprintf(stderr, "x11-test-client: bad window \"%s\"\n", spec.c_str());
        std::exit(2);
    }
    Window root = DefaultRootWindow(display);
    Window window = XCreateSimpleWindow(display, root, outer.x, outer.y, outer.width, outer.height,
                                        0, 0, parseColour(parts[2]));
    XStoreName(display, window, parts[0].c_str());
    // Without a window manager nothing else would place it where asked.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = outer.x;
    hints.y = outer.y;
    hints.width = outer.width;
    hints.height = outer.height;
    XSetWMNormalHints(display, window, &hints);
    // Xlib reads format-32 property data as an array of long, even where long has 64 bits, so the
    // pid must be widened before its address is passed.
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    // Selected before mapping, since otherwise the MapNotify that main counts could be missed and
    // "ready" would not be printed.
    XSelectInput(display, window,
                 KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    Geometry inner;
    if (parts.size() >= 5 && parseGeometry(parts[3], inner)) {
        // Selects no events, so clicks on it propagate to the outer window in outer coordinates:
        // with the inner window at +10+20, a click at its 5,5 is reported as 15 25. Its own
        // mapping is not reported either, so main's count covers outer windows only.
        Window child = XCreateSimpleWindow(display, window, inner.x, inner.y, inner.width,
                                           inner.height, 0, 0, parseColour(parts[4]));
        XMapWindow(display, child);
    }
    XMapWindow(display, window);
    return window;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-test-client: cannot open the display\n");
        return 1;
    }
    std::vector<Window> windows;
    for (int i = 1; i < argc; ++i) {
        windows.push_back(createWindow(display, argv[i]));
    }
    std::size_t mapped = 0;
    // Into a pipe, stdout would be fully buffered and a waiting test would not see each line as it
    // happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    while (true) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            // The server refuses focus to a window that is not viewable, so the request waits for
            // the mappings.
            if (++mapped == windows.size() && !windows.empty()) {
                XSetInputFocus(display, windows.front(), RevertToPointerRoot, CurrentTime);
                // Waits until the server has handled the focus request, so that keys sent after
                // "ready" go to the first window.
                XSync(display, False);
                std::printf("ready\n");
            }
            break;
        case KeyPress: {
            char text[32];
            KeySym keysym = NoSymbol;
            // Applies the modifiers, so Shift with the a key reports "A". Only the keysym is used,
            // not the text.
            XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            const char* name = XKeysymToString(keysym);
            std::printf("key %s\n", name ? name : "NoSymbol");
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            std::printf("button %s %u %d %d\n", event.type == ButtonPress ? "press" : "release",
                        event.xbutton.button, event.xbutton.x, event.xbutton.y);
            break;
        default:
            break;
        }
    }
}
