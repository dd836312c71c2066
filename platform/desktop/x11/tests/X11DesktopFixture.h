#pragma once

#include "XvfbServer.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <gtest/gtest.h>
#include <memory>

namespace platform::desktop::testing {

// Display coordinates of what the test client paints: the main display is the right monitor, so
// the left one lies at negative x.
constexpr Rect redWindow{{20, 100}, {200, 100}};
constexpr Rect blueInset{{120, 150}, {50, 25}};
constexpr Rect greenWindow{{-1180, 100}, {100, 100}};

// An X11 desktop on an Xvfb of its own, with the test client's windows shown.
class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, server.display(), error);
        ASSERT_TRUE(desktop) << error;
        client = std::make_unique<ChildProcess>(
            std::vector<std::string>{X11_TEST_CLIENT,
                                     "quenta-red:200x100+1300+100:ff0000:50x25+100+50:0000ff",
                                     "quenta-green:100x100+100+100:00ff00"},
            Environment{{"DISPLAY", server.display()}});
        ASSERT_EQ(client->nextLine(), "ready");
    }

    Event mouse(int type, Point at, int button = 0) {
        return desktop->createMouseEvent(nullptr, type, at, button);
    }

    void key(std::uint16_t code, std::uint64_t flags = 0) {
        for (bool down : {true, false}) {
            Event event = desktop->createKeyboardEvent(nullptr, code, down);
            event.setFlags(flags);
            desktop->postEvent(0, event);
        }
    }

    XvfbServer server;
    MainRunLoop loop;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<ChildProcess> client;
};

} // namespace platform::desktop::testing
