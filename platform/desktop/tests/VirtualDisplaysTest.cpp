/*
 * Checks the virtual displays, their captures and streams, and the window list. Positions are
 * given in points in one space shared by the displays, while captured images are measured in
 * pixels, so several expectations depend on the scale of the main display, which is 2. Most tests
 * use the sample scene; the permission test builds a tiny one of its own.
 */
#include "DesktopFixture.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {
constexpr DisplayID mainID = 69733382, sideID = 731409;
}

TEST(VirtualDisplays, GeometryAndListsFollowTheScene) {
    SampleDesktop sample;
    Desktop& desktop = *sample.desktop;
    EXPECT_EQ(desktop.mainDisplayID(), mainID);
    auto side = desktop.display(sideID);
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->bounds, (Rect{{1440, 0}, {1920, 1080}}));
    EXPECT_EQ(desktop.display(mainID)->resolution, (Size{144, 144}));
    EXPECT_FALSE(desktop.display(0).has_value());

    std::vector<DisplayID> found;
    EXPECT_EQ(desktop.displaysWithPoint({1500, 10}, 255, found), CGError::Success);
    // The main display ends at x = 1440, so x = 1500 lies on the side display.
    EXPECT_EQ(found, std::vector<DisplayID>{sideID});
    desktop.displaysWithPoint({-5, -5}, 255, found);
    // The list is emptied when nothing matches, so the result of the call before does not linger.
    EXPECT_TRUE(found.empty());
    desktop.displaysWithRect(Rect{{1400, 0}, {100, 100}}, 255, found);
    // The rectangle spans x from 1400 to 1500 and crosses the border at 1440, so it touches both
    // displays, main one first.
    EXPECT_EQ(found, (std::vector<DisplayID>{mainID, sideID}));
    // The second argument limits the count: with 1 the side display is left out.
    desktop.displaysWithRect(Rect{{1400, 0}, {100, 100}}, 1, found);
    EXPECT_EQ(found, std::vector<DisplayID>{mainID});
}

TEST(VirtualDisplays, CaptureHasThePaintedPixelsAtThePixelSize) {
    SampleDesktop sample;
    auto whole = sample.desktop->createDisplayImage(mainID, std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 2880);
    EXPECT_EQ(whole->height, 1800);

    // The blue button at (700, 620) in points, 2 pixels per point; BGRA in memory.
    auto button = sample.desktop->createDisplayImage(mainID, Rect{{700, 620}, {10, 5}});
    ASSERT_TRUE(button);
    // 10 by 5 points become 20 by 10 pixels.
    EXPECT_EQ(button->width, 20);
    EXPECT_EQ(button->height, 10);
    const std::uint8_t* first = button->bytes.data();
    EXPECT_EQ((std::array<int, 4>{first[0], first[1], first[2], first[3]}),
              (std::array<int, 4>{0xFF, 0x84, 0x0A, 0xFF}));

    // A rectangle beside the display and an unknown display both give no image.
    EXPECT_FALSE(sample.desktop->createDisplayImage(mainID, Rect{{5000, 0}, {10, 10}}));
    EXPECT_FALSE(sample.desktop->createDisplayImage(12345, std::nullopt));
}

TEST(VirtualDisplays, CaptureNeedsPermissionWhichARequestMayGrant) {
    Scene scene = parseScene(R"({"displays": [{"id": 1, "bounds": [0, 0, 4, 4]}],
        "permissions": {"screenCapture": false, "screenCaptureOnRequest": true}})");
    VirtualDesktop desktop(std::move(scene));
    EXPECT_FALSE(desktop.preflightScreenCaptureAccess());
    EXPECT_FALSE(desktop.createDisplayImage(1, std::nullopt));
    // The scene denies capture but grants it on request, so the same capture that failed above
    // succeeds afterwards.
    EXPECT_TRUE(desktop.requestScreenCaptureAccess());
    EXPECT_TRUE(desktop.createDisplayImage(1, std::nullopt));
}

TEST(VirtualDisplays, StreamsNeedAKnownDisplayASizeAndAStreamFormat) {
    SampleDesktop sample;
    constexpr std::int32_t bgra = 0x42475241;
    EXPECT_TRUE(sample.desktop->createDisplayStream(mainID, 640, 400, bgra));
    EXPECT_FALSE(sample.desktop->createDisplayStream(9, 640, 400, bgra));
    // Each refused call changes one argument of the accepted one: the display, the width or the
    // format.
    EXPECT_FALSE(sample.desktop->createDisplayStream(mainID, 0, 400, bgra));
    EXPECT_FALSE(sample.desktop->createDisplayStream(mainID, 640, 400, 42));
}

TEST(VirtualDisplays, WindowListHonoursItsOptions) {
    SampleDesktop sample;
    // Reduces the window list to its window numbers, in list order, so that the filters can be
    // compared directly.
    auto numbers = [&](std::uint32_t option, std::uint32_t relative) {
        std::vector<std::int64_t> result;
        Value list = sample.desktop->windowList(option, relative);
        for (const Value& entry : list.as<ValueArray>().items) {
            result.push_back(
                entry.as<ValueDictionary>().find("kCGWindowNumber")->as<std::int64_t>());
        }
        return result;
    };
    // Windows run from front to back. Option 1 drops 58, which is off screen, and 16 drops 2, a
    // desktop element. Option 4 lists what is below the given window, 2 what is above it, and 8
    // adds the window itself, even when it is off screen as 58 is.
    EXPECT_EQ(numbers(0, 0), (std::vector<std::int64_t>{41, 7, 58, 2}));
    EXPECT_EQ(numbers(1, 0), (std::vector<std::int64_t>{41, 7, 2}));
    EXPECT_EQ(numbers(1 | 16, 0), (std::vector<std::int64_t>{41, 7}));
    EXPECT_EQ(numbers(4, 41), (std::vector<std::int64_t>{7, 2}));
    EXPECT_EQ(numbers(2 | 8, 7), (std::vector<std::int64_t>{41, 7}));
    EXPECT_EQ(numbers(8, 58), (std::vector<std::int64_t>{58}));

    auto first = sample.desktop->windowList(0, 0).as<ValueArray>().items[0].as<ValueDictionary>();
    EXPECT_EQ(*first.find("kCGWindowOwnerName"), Value{"Notebook"});
    EXPECT_EQ(*first.find("kCGWindowBounds")->as<ValueDictionary>().find("Width"), Value{800.0});
}
