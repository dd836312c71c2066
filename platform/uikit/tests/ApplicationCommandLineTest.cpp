/*
 * Checks how command-line arguments are turned into settings. The tests pass arguments, without a
 * program name, through the parse() helper and look at the fields of the result or at the text of
 * the UsageError.
 */
#include "platform/uikit/ApplicationCommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::uikit::ApplicationCommandLine;

ApplicationCommandLine parse(std::vector<const char*> arguments) {
    return ApplicationCommandLine::parse(arguments);
}

TEST(ApplicationCommandLine, ServeTakesItsOptionsInAnyOrder) {
    // Options stand on both sides of the command here, and port 0 is accepted as a value.
    auto line = parse({"--port", "0", "serve", "--locale", "de_DE", "--host", "::1"});
    EXPECT_EQ(line.command, "serve");
    EXPECT_EQ(line.port, 0);
    EXPECT_EQ(line.host, "::1");
    EXPECT_EQ(line.locale, "de_DE");
    EXPECT_FALSE(line.bundle);

    auto defaults = parse({"serve"});
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 8080);
}

TEST(ApplicationCommandLine, HelpNeedsNoCommand) {
    // Without --help, a line that has no command would be a fault.
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"serve", "-h"}).help);
    EXPECT_FALSE(parse({"serve"}).help);
}

TEST(ApplicationCommandLine, FaultsNameTheArgument) {
    struct Case {
        std::vector<const char*> arguments;
        std::string expected;
    };
    // 65536 is one more than the largest TCP port, 65535. -1 is read as the value of --port and
    // not as another option, and 80x shows that digits followed by other text are refused.
    const std::vector<Case> cases{
        {{}, "no command given"},
        {{"run"}, "unknown command 'run'"},
        {{"serve", "extra"}, "unexpected argument 'extra'"},
        {{"serve", "--verbose"}, "unknown option '--verbose'"},
        {{"serve", "--port"}, "--port needs a value"},
        {{"serve", "--port", "http"}, "not 'http'"},
        {{"serve", "--port", "65536"}, "not '65536'"},
        {{"serve", "--port", "-1"}, "not '-1'"},
        {{"serve", "--port", "80x"}, "not '80x'"},
    };
    for (const auto& [arguments, expected] : cases) {
        try {
            parse(arguments);
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const ApplicationCommandLine::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

} // namespace
