/*
 * Checks that a fatal error ends the process by default and that scoped handlers replace this and
 * nest.
 */
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::foundation {
namespace {

// EXPECT_EXIT runs the statement in a child process, so the exit leaves the test itself running,
// and matches the pattern against standard error.
TEST(FatalError, ByDefaultPrintsTheMessageAndExitsWithStatusOne) {
    EXPECT_EXIT(fatalError("Failed to locate something."), testing::ExitedWithCode(1),
                "^Failed to locate something.\n$");
}

TEST(FatalError, InstalledHandlerSeesTheMessageAndReturns) {
    std::vector<std::string> messages;
    {
        const ScopedFatalErrorHandler handler(
            [&](std::string_view message) { messages.emplace_back(message); });
        fatalError("first");
        {
            // The inner handler replaces the outer one rather than adding to it, so "swallowed"
            // never reaches messages; the end of the block brings the outer one back.
            const ScopedFatalErrorHandler inner([](std::string_view) {});
            fatalError("swallowed");
        }
        fatalError("second");
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
    EXPECT_EXIT(fatalError("restored"), testing::ExitedWithCode(1), "restored");
}

} // namespace
} // namespace platform::foundation
