#include "platform/appkit/Event.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// After the test framework: Xlib defines macros such as None and Bool that it also uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using platform::appkit::Event;

namespace {

TEST(EventModifierFlags, MapsXStateBitsToPlatformFlags) {
    const std::pair<unsigned, std::uint64_t> cases[] = {
        {0, 0},
        {1 << 0, Event::Shift},
        {1 << 1, Event::CapsLock},
        {1 << 2, Event::Control},
        {1 << 3, Event::Option},
        {1 << 6, Event::Command},
        {(1 << 4) | (1 << 8), 0}, // Num Lock and a mouse button are no modifier keys
        {(1 << 0) | (1 << 2) | (1 << 3), Event::Shift | Event::Control | Event::Option},
    };
    for (const auto& [state, flags] : cases) {
        EXPECT_EQ(Event::modifierFlagsFromXState(state), flags) << state;
    }
}

TEST(EventModifierFlags, NotReportedWithoutReachableDisplay) {
    unsetenv("DISPLAY");
    EXPECT_FALSE(Event::modifierFlags());
    setenv("DISPLAY", ":12345", 1);
    EXPECT_FALSE(Event::modifierFlags());
}

} // namespace

namespace {

// A private X server on a display number it picks itself; stopped when the test ends.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            auto fd = std::to_string(ready[1]);
            // -noreset: the server resets when its last client leaves, and refuses connections
            // while it does.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   nullptr);
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number and a newline once it accepts connections.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(EventModifierFlags, ReportedFromAReachableXServer) {
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    Display* keyboard = XOpenDisplay(display.name().c_str());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(Event::modifierFlags(), std::optional<std::uint64_t>(0)) << "no key is held";

    // Another client holds Shift down; the round trip of XSync means the server has taken the
    // press before the query below arrives.
    KeyCode shift = XKeysymToKeycode(keyboard, XK_Shift_L);
    XTestFakeKeyEvent(keyboard, shift, True, CurrentTime);
    XSync(keyboard, False);
    EXPECT_EQ(Event::modifierFlags(), std::optional<std::uint64_t>(Event::Shift));
    XTestFakeKeyEvent(keyboard, shift, False, CurrentTime);
    XSync(keyboard, False);
    EXPECT_EQ(Event::modifierFlags(), std::optional<std::uint64_t>(0));
    XCloseDisplay(keyboard);
}

} // namespace
