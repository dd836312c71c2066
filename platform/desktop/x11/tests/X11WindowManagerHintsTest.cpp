/*
 * Plays the part of a window manager and checks that the desktop's window list follows what it
 * publishes. The test takes the window numbers from a first list, sets stacking, state, opacity
 * and type properties through a connection of its own, and then lists the windows again. Windows
 * are matched by name, so the test relies on the two named ones, quenta-red and quenta-green,
 * being there from the start.
 */
#include "X11DesktopFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

// The named windows of a window list, front to back, with their entries (which stay the list's).
std::vector<std::pair<std::string, const ValueDictionary*>> windowsByName(const Value& list) {
    std::vector<std::pair<std::string, const ValueDictionary*>> windows;
    for (const Value& item : list.as<ValueArray>().items) {
        const auto& entry = item.as<ValueDictionary>();
        // Windows without a name are skipped, so the counts checked below cover named windows
        // only.
        if (const Value* name = entry.find("kCGWindowName")) {
            windows.emplace_back(name->as<std::string>(), &entry);
        }
    }
    return windows;
}

// What a window manager publishes: its stacking list on the root, state and opacity on windows.
class WindowManagerHints {
public:
    explicit WindowManagerHints(const std::string& display)
        : connection_(XOpenDisplay(display.c_str())) {}
    ~WindowManagerHints() { XCloseDisplay(connection_); }

    void set(Window window, const char* property, Atom type, std::vector<long> values) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, and counts
        // elements, not bytes. XSync then waits until the server has applied the change, so that a
        // query over another connection sees it.
        XChangeProperty(connection_, window, XInternAtom(connection_, property, False), type, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(connection_, False);
    }
    Window root() const { return DefaultRootWindow(connection_); }
    long atom(const char* name) { return static_cast<long>(XInternAtom(connection_, name, False)); }

private:
    ::Display* connection_;
};

} // namespace

TEST_F(X11DesktopTest, WindowListFollowsTheWindowManagersStackingAndHints) {
    // Kept in a variable because `before` points into it; passing the call's result straight to
    // windowsByName() would leave those pointers dangling.
    Value beforeList = desktop->windowList(0, 0);
    auto before = windowsByName(beforeList);
    ASSERT_EQ(before.size(), 2u);
    auto number = [&](const std::string& name) {
        for (const auto& [n, entry] : before) {
            if (n == name) {
                return static_cast<Window>(entry->find("kCGWindowNumber")->as<std::int64_t>());
            }
        }
        // No window has the number 0, so it stands for a name that was not found.
        return Window{0};
    };
    Window red = number("quenta-red"), green = number("quenta-green");

    WindowManagerHints manager(server.display());
    // Bottom to top: the manager raised red above green.
    manager.set(manager.root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW,
                {static_cast<long>(green), static_cast<long>(red)});
    manager.set(red, "_NET_WM_STATE", XA_ATOM, {manager.atom("_NET_WM_STATE_ABOVE")});
    // Opacity runs from 0 to 0xFFFFFFFF, so 0x7FFFFFFF is just under one half, hence the tolerance
    // in the check on kCGWindowAlpha.
    manager.set(red, "_NET_WM_WINDOW_OPACITY", XA_CARDINAL, {0x7FFFFFFF});
    manager.set(green, "_NET_WM_WINDOW_TYPE", XA_ATOM,
                {manager.atom("_NET_WM_WINDOW_TYPE_DESKTOP")});

    Value afterList = desktop->windowList(0, 0);
    auto after = windowsByName(afterList);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, "quenta-red");
    // The "above" state lifts red to layer 3, while green's desktop type puts it on a negative
    // layer.
    EXPECT_EQ(after[0].second->find("kCGWindowLayer")->as<std::int64_t>(), 3);
    EXPECT_NEAR(after[0].second->find("kCGWindowAlpha")->as<double>(), 0.5, 0.001);
    EXPECT_LT(after[1].second->find("kCGWindowLayer")->as<std::int64_t>(), 0);

    // Desktop elements can be left out; only windows above one are listed with that option.
    Value withoutDesktopList = desktop->windowList(1 | 16, 0);
    auto withoutDesktop = windowsByName(withoutDesktopList);
    // Green was declared a desktop window, so only red remains.
    ASSERT_EQ(withoutDesktop.size(), 1u);
    EXPECT_EQ(withoutDesktop[0].first, "quenta-red");
    // The second argument is the window to compare with: red is listed because the published
    // stacking puts it above green, and green itself is not.
    Value aboveList = desktop->windowList(2, static_cast<std::uint32_t>(green));
    auto above = windowsByName(aboveList);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0].first, "quenta-red");
}
