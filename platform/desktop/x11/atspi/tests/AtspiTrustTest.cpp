/*
 * Checks when accessibility counts as trusted: off in a fresh session, on once asked for with the
 * prompt, and refused when no bus can be reached. The last test opens an X desktop without a bus
 * and expects its element calls to fail with a distinct error.
 */
#include "AccessibilitySession.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::desktop::testing {
namespace {

TEST(AtspiTrust, FollowsTheSessionsSwitchAndPromptTurnsItOn) {
    AccessibilitySession session;
    EXPECT_FALSE(AtspiAccessibility::isTrusted(false));
    ::testing::internal::CaptureStderr();
    // Passing true switches accessibility on and writes a notice to standard error; passing false
    // only asks, so the later call shows that the switch stayed on.
    EXPECT_TRUE(AtspiAccessibility::isTrusted(true));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("restarted"), std::string::npos);
    EXPECT_TRUE(AtspiAccessibility::isTrusted(false));
}

TEST(AtspiTrust, IsFalseWithoutAnAccessibilityBus) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenta-bus", 1);
    EXPECT_FALSE(AtspiAccessibility::isTrusted(true));
}

TEST(AtspiTrust, WithoutAnAccessibilityBusElementsAnswerThatTheInterfaceIsOff) {
    XvfbServer server;
    MainRunLoop loop;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenta-bus", 1);
    std::string error;
    // Opening succeeds without the bus; its absence shows only in the later calls.
    auto desktop = X11Desktop::open(loop, server.display(), error);
    ASSERT_TRUE(desktop) << error;
    EXPECT_EQ(desktop->attributeValue(ElementRef::application(getpid()), "AXRole").error,
              AXError::APIDisabled);
    EXPECT_EQ(desktop->createObserver(getpid(), [](auto&&...) {}).error, AXError::APIDisabled);
}

} // namespace
} // namespace platform::desktop::testing
