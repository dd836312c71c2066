#include "platform/appkit/Event.h"

#include <gtest/gtest.h>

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
