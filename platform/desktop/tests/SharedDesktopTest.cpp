/*
 * Chooses the sample scene, takes the process-wide desktop built from it, then posts one nameless
 * distributed notification and checks on which thread it is heard.
 */
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MainRunLoop.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>

using namespace platform::desktop;

// The only test that touches the process-wide desktop, which is made once per process.
TEST(SharedDesktop, IsMadeFromTheChoiceAndDeliversOnTheMainRunLoop) {
    // The choice has to come before the first use of shared(), so a refusal here ends the test.
    ASSERT_TRUE(Desktop::choose({"virtual:" DESKTOP_SAMPLE_SCENE}));
    Desktop& desktop = Desktop::shared();
    EXPECT_EQ(desktop.mainDisplayID(), 69733382u);
    EXPECT_FALSE(Desktop::choose({"virtual"})) << "a later choice must not replace the desktop";

    std::promise<std::pair<bool, std::optional<std::string>>> delivered;
    desktop.addDistributedObserver(std::nullopt, [&](const std::optional<std::string>& name) {
        delivered.set_value({MainRunLoop::main().isCurrentThread(), name});
    });
    desktop.postDistributedNotification(std::nullopt);

    auto future = delivered.get_future();
    // This thread blocks here, so the run loop has to deliver from another one; the time limit
    // turns a lost delivery into a failure.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto [onMainThread, name] = future.get();
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(name.has_value());
}
