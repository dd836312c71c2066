/*
 * Hands argument lists, without the program's name, to AppOptions::parse and checks which values
 * it reads, which it leaves unset and which lists it refuses with a UsageError.
 */
#include "configurator/AppOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

AppOptions parse(std::vector<const char*> arguments) {
    return AppOptions::parse(arguments);
}

TEST(AppOptions, ReadsTheCommandAndEveryOptionInAnyOrder) {
    // The command stands between the options here, so parsing must not depend on its coming first
    // or last.
    const auto options = parse({"--locale", "de_DE", "check", "--bundle", "/tmp/b", "--store",
                                "/tmp/s.sqlite", "--port", "8080", "--host", "127.0.0.1"});
    EXPECT_EQ(options.command, "check");
    EXPECT_EQ(options.locale, "de_DE");
    EXPECT_EQ(options.bundle, std::filesystem::path("/tmp/b"));
    EXPECT_EQ(options.store, std::filesystem::path("/tmp/s.sqlite"));
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.host, "127.0.0.1");
}

TEST(AppOptions, UnsetOptionsStayEmpty) {
    const auto options = parse({"check"});
    EXPECT_FALSE(options.bundle || options.store || options.port || options.host || options.locale);
}

TEST(AppOptions, HelpNeedsNoCommand) {
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--help"}, {"-h"}, {"check", "--help"}, {"--locale", "de_DE", "-h"}}) {
        EXPECT_TRUE(parse(arguments).help) << arguments.front();
    }
    EXPECT_FALSE(parse({"check"}).help);
}

TEST(AppOptions, RejectsWhatItDoesNotKnow) {
    // Each list has one fault: no command in the first two, then a surplus word, an unknown
    // option, an option without its value, and four bad ports. 65536 is one above the highest port
    // number, and "80x" must not pass as 80.
    const std::vector<std::vector<const char*>> faults = {
        {},
        {"--bundle", "/tmp"},
        {"check", "extra"},
        {"check", "--verbose"},
        {"check", "--bundle"},
        {"check", "--port", "-1"},
        {"check", "--port", "65536"},
        {"check", "--port", "80x"},
        {"check", "--port", ""},
    };
    for (const auto& arguments : faults) {
        // Prints the size because the first list is empty, where front() would be undefined.
        EXPECT_THROW(parse(arguments), AppOptions::UsageError) << arguments.size();
    }
}

} // namespace
} // namespace velmora
