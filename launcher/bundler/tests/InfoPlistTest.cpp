/*
 * Checks the property list written for a bundle and the quoting of the program arguments stored in
 * it. argumentEntry turns one argument into text that splits back into that same argument, and
 * infoPlist stores such entries. The list is parsed again before it is compared, so the checks
 * hold for its values and not for its layout.
 */
#include "launcher/bundler/InfoPlist.h"

#include "launcher/bundler/BundleError.h"
#include "platform/foundation/InfoDictionary.h"

#include <gtest/gtest.h>

namespace ketrix::bundler {
namespace {

TEST(InfoPlist, ArgumentsSurviveTheLaunchersSplitting) {
    // Each pair is an argument and its entry. Text without spaces or quotes stays as it is, a
    // space calls for double quotes, a double quote inside calls for single ones, and both kinds
    // inside call for curly ones.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain", "plain"},
        {"$APP_ROOT/data", "$APP_ROOT/data"},
        {"two words", "\"two words\""},
        {"say \"hi\" now", "'say \"hi\" now'"},
        {"it's \"x\" y", "\u201Cit's \"x\" y\u201D"},
        {"\"quoted\"", "'\"quoted\"'"},
    };
    for (const auto& [argument, entry] : cases) {
        EXPECT_EQ(argumentEntry(argument), entry);
    }
}

TEST(InfoPlist, ArgumentsNoEntryCanCarryAreRefused) {
    // The last argument holds all four closing quotes, straight and curly, so whichever pair
    // enclosed it would end too early. Empty and blank text would vanish in a splitter that trims
    // terms and drops empty ones.
    for (const std::string argument : {"", "  ", "-Jxyz", "a \" ' \u201D \u2019 b"}) {
        EXPECT_THROW(argumentEntry(argument), BundleError) << argument;
    }
}

TEST(InfoPlist, ReadsBackAsTheLauncherSeesIt) {
    BundleOptions options;
    options.name = "My <App> & Co";
    options.identifier = "org.example.myapp";
    options.mainClass = "app/org.example.Main";
    options.javaOptions = {"-Xmx50%"};
    options.arguments = {"one", "two words"};
    options.jvmVersion = "17+";
    options.version = "2.1";

    // The name holds < > and &, which must be escaped in the list to come back unchanged. The
    // empty second argument means that no runtime is bundled.
    auto system = platform::foundation::InfoDictionary::parse(infoPlist(options, {}, "icon.png"));
    EXPECT_EQ(system.string("CFBundleName"), "My <App> & Co");
    EXPECT_EQ(system.string("CFBundleIdentifier"), "org.example.myapp");
    EXPECT_EQ(system.string("CFBundleExecutable"), "ketrix");
    EXPECT_EQ(system.string("CFBundleShortVersionString"), "2.1");
    EXPECT_EQ(system.string("CFBundleIconFile"), "icon.png");
    EXPECT_EQ(system.string("JVMMainClassName"), "app/org.example.Main");
    EXPECT_EQ(system.string("JVMVersion"), "17+");
    EXPECT_FALSE(system.string("JVMRuntime"));
    EXPECT_EQ(system.stringArray("JVMOptions"), std::vector<std::string>{"-Xmx50%"});
    // The stored entry keeps its quotes; they go when the launcher splits it.
    EXPECT_EQ(system.stringArray("JVMArguments"),
              (std::vector<std::string>{"one", "\"two words\""}));

    // A bundled runtime is what the launcher starts; a version would only mislead.
    auto bundled = platform::foundation::InfoDictionary::parse(infoPlist(options, "runtime", {}));
    EXPECT_EQ(bundled.string("JVMRuntime"), "runtime");
    EXPECT_FALSE(bundled.string("JVMVersion"));
    EXPECT_FALSE(bundled.string("CFBundleIconFile"));
}

} // namespace
} // namespace ketrix::bundler
