/*
 * Runs real system programs through Task::run() and checks the collected output, the status and
 * the error for a program that cannot start.
 */
#include "platform/appkit/Task.h"

#include "platform/foundation/ObjCException.h"

#include <gtest/gtest.h>

using platform::appkit::Task;

namespace {

TEST(Task, CapturesBothOutputsAndStatusWithArgumentsPassedLiterally) {
    // The shell takes "sh" as $0, so "$@" starts at "two words"; printf ends each argument with
    // "|" to show where it stops.
    auto termination = Task::run("/bin/sh", {"-c", "printf '%s|' \"$@\"; echo oops >&2; exit 3",
                                             "sh", "two words", "$HOME", "'quoted'", "ä;rm -rf x"});
    EXPECT_EQ(termination.standardOutput, "two words|$HOME|'quoted'|ä;rm -rf x|");
    EXPECT_EQ(termination.standardError, "oops\n");
    EXPECT_EQ(termination.status, 3);
}

TEST(Task, FeedsInputAndDrainsLargeOutputWithoutBlocking) {
    // Larger than a default Linux pipe (65536 bytes), so writing everything before reading would
    // leave both cat and this process stuck.
    std::string input(200000, 'x');
    auto termination = Task::run("/bin/cat", {}, Task::Output::Capture, input);
    EXPECT_EQ(termination.standardOutput.size(), input.size());
    EXPECT_EQ(termination.status, 0);
}

TEST(Task, ReportsASignalAsStatusAboveOneHundredTwentyEight) {
    // $$ is the shell's own process id; SIGTERM is 15, giving 143.
    EXPECT_EQ(Task::run("/bin/sh", {"-c", "kill -TERM $$"}).status, 128 + 15);
}

TEST(Task, MissingProgramRaisesInvalidArgument) {
    try {
        Task::run("/nonexistent/program", {});
        FAIL() << "no exception";
    } catch (const platform::ObjCException& exception) {
        EXPECT_EQ(exception.name(), "NSInvalidArgumentException");
        EXPECT_NE(exception.reason().find("/nonexistent/program"), std::string::npos);
    }
}

} // namespace
