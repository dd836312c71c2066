/*
 * Splits literal argument lists with CommandLine and checks what its accessors report: flags, the
 * Java path, the options meant for the JVM and the arguments left for the application. Flags and
 * remaining arguments are checked together where it matters, because a recognised flag may still
 * have to reach the application.
 */
#include "launcher/CommandLine.h"

#include <gtest/gtest.h>

using ketrix::CommandLine;
using Strings = std::vector<std::string>;

namespace {

TEST(CommandLine, RecognisesFlagsAndPassesTheRestOn) {
    CommandLine commandLine({"-Verbose", "--IPV6", "-Jxyz", "app.txt"});
    EXPECT_TRUE(commandLine.verbose());
    EXPECT_TRUE(commandLine.ipv6());
    EXPECT_FALSE(commandLine.debugging());
    EXPECT_EQ(commandLine.jvmOptions(), Strings{"xyz"});
    // -Verbose is recognised and still passed on, whereas --IPV6 and -Jxyz are consumed.
    EXPECT_EQ(commandLine.applicationArguments(false), (Strings{"-Verbose", "app.txt"}));
}

TEST(CommandLine, JavaFlagTakesItsValueAndNeitherIsPassedOn) {
    CommandLine commandLine({"-d_b_g", "-java", "/opt/jdk/bin/java", "file"});
    EXPECT_TRUE(commandLine.debugging());
    EXPECT_EQ(commandLine.javaPath(), "/opt/jdk/bin/java");
    EXPECT_EQ(commandLine.applicationArguments(false), (Strings{"-d_b_g", "file"}));
}

TEST(CommandLine, JavaFlagWithoutValueIsAnOrdinaryArgument) {
    CommandLine commandLine({"file", "-java"});
    EXPECT_FALSE(commandLine.javaPath());
    EXPECT_EQ(commandLine.applicationArguments(false), (Strings{"file", "-java"}));
}

// The value after -java is taken as it stands, so its -J prefix must not be read a second time.
TEST(CommandLine, JavaPathStartingWithDashJIsNoJvmOption) {
    CommandLine commandLine({"-java", "-Jodd/bin/java"});
    EXPECT_EQ(commandLine.javaPath(), "-Jodd/bin/java");
    EXPECT_TRUE(commandLine.jvmOptions().empty());
}

TEST(CommandLine, LoneDashJAddsNoEmptyJvmOption) {
    CommandLine commandLine({"-J", "-J-Xss2m", "x"});
    EXPECT_EQ(commandLine.jvmOptions(), Strings{"-Xss2m"});
    EXPECT_EQ(commandLine.applicationArguments(false), Strings{"x"});
}

TEST(CommandLine, ProcessSerialNumbersRemovedOnlyWhenIgnored) {
    // The pattern is one digit, an underscore and at least one more digit: -psn_12_3 has two
    // digits first and -psn_0_ has none last, so both stay.
    CommandLine commandLine({"a", "-psn_0_12345", "-psn_1_2", "-psn_12_3", "-psn_0_", "b"});
    EXPECT_EQ(commandLine.applicationArguments(true), (Strings{"a", "-psn_12_3", "-psn_0_", "b"}));
    EXPECT_EQ(commandLine.applicationArguments(false).size(), 6u);
}

} // namespace
