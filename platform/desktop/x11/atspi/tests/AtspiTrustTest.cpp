#include "AccessibilitySession.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <gtest/gtest.h>

namespace platform::desktop::testing {
namespace {

TEST(AtspiTrust, FollowsTheSessionsSwitchAndPromptTurnsItOn) {
    AccessibilitySession session;
    EXPECT_FALSE(AtspiAccessibility::isTrusted(false));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(AtspiAccessibility::isTrusted(true));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("restarted"), std::string::npos);
    EXPECT_TRUE(AtspiAccessibility::isTrusted(false));
}

TEST(AtspiTrust, IsFalseWithoutAnAccessibilityBus) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenta-bus", 1);
    EXPECT_FALSE(AtspiAccessibility::isTrusted(true));
}

} // namespace
} // namespace platform::desktop::testing
