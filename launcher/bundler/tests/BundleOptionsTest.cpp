/*
 * Checks how a command line becomes BundleOptions: order of repeated options, defaults, help, and
 * the message for a faulty line. The tests start from a valid set of options made by complete and
 * append what they examine, so a failure comes from the appended part.
 */
#include "launcher/bundler/BundleOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace ketrix::bundler {
namespace {

BundleOptions parse(std::vector<const char*> arguments) {
    return BundleOptions::parse(arguments);
}

// The extra options come after the valid ones, so a second --identifier is judged although a good
// one precedes it, and a second --jar adds to the list.
std::vector<const char*> complete(std::vector<const char*> more = {}) {
    std::vector<const char*> arguments{
        "--name", "My App", "--identifier", "org.example.my-app", "--main-class",
        "a.Main", "--jar",  "a.jar",        "--output",           "My App.app"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(BundleOptions, RepeatedOptionsKeepTheirOrder) {
    auto options =
        parse(complete({"--jar", "b.jar", "--java-option", "-Xmx50%", "--java-option", "-Dx=1",
                        "--argument", "one", "--runtime", "jlink", "--jdk", "/opt/jdk"}));
    EXPECT_EQ(options.name, "My App");
    EXPECT_EQ(options.jars, (std::vector<std::filesystem::path>{"a.jar", "b.jar"}));
    EXPECT_EQ(options.javaOptions, (std::vector<std::string>{"-Xmx50%", "-Dx=1"}));
    EXPECT_EQ(options.arguments, std::vector<std::string>{"one"});
    EXPECT_EQ(options.runtime, "jlink");
    // No --version was passed, so this is the default.
    EXPECT_EQ(options.version, "1.0");
    EXPECT_FALSE(options.help);
}

TEST(BundleOptions, HelpNeedsNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    // Help wins over the required options that are absent here.
    EXPECT_TRUE(parse({"--name", "x", "-h"}).help);
}

TEST(BundleOptions, FaultsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        std::string expected;
    };
    // An empty line names --name as the first thing absent. "--jar" stands last in its case, so
    // nothing follows it to be its value, and "org..example" fails for the empty part between its
    // dots.
    const std::vector<Case> cases{
        {{}, "--name is required"},
        {{"--name", "x", "--identifier", "a.b", "--main-class", "M", "--output", "o"},
         "--jar is required"},
        {complete({"--bogus"}), "unknown option '--bogus'"},
        {complete({"-x"}), "unknown option '-x'"},
        {complete({"stray"}), "unexpected argument 'stray'"},
        {complete({"--jar"}), "--jar needs a value"},
        {complete({"--identifier", "org/example"}), "--identifier 'org/example'"},
        {complete({"--identifier", "org..example"}), "--identifier 'org..example'"},
        {complete({"--name", "two\nlines"}), "control characters"},
        {complete({"--jdk", "/opt/jdk"}), "--jdk is used only with --runtime jlink"},
    };
    for (const auto& [arguments, expected] : cases) {
        try {
            parse(arguments);
            // Reached only when parse accepts the line; an exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const BundleOptions::UsageError& error) {
            // Looks for a part of the message, so the wording around it may change.
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace ketrix::bundler
