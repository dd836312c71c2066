/*
 * Starts the built launcher in a temporary bundle and checks the argument vector, environment and
 * working directory that the runtime receives. A test writes Info.plist, and where needed
 * preferences, links or environment variables, then calls run() and reads the JSON record left by
 * the test runtime. Environment variables have to be set before run(), since the launched process
 * inherits them. Many tests look at just the part of the vector after the system properties, which
 * does not depend on the home folder.
 */
#include "LauncherBundle.h"
#include "launcher/MemoryOption.h"

#include <set>

namespace {

using Strings = std::vector<std::string>;

class LaunchVector : public LauncherBundle {
protected:
    std::string bundle() const { return bundle_.string(); }

    // Folders are collected as well as files, and the sorted set makes two snapshots comparable
    // whatever order the directory is walked in.
    static std::set<std::filesystem::path> filesBelow(const std::filesystem::path& folder) {
        std::set<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            files.insert(entry.path());
        }
        return files;
    }
};

TEST_F(LaunchVector, AssemblesEverySourceInItsOrder) {
    // The jars are created in reverse order to show that the class path is sorted by name, and
    // notes.txt shows that other files are left out.
    std::ofstream(bundle_ / "Contents" / "Java" / "b.jar");
    std::ofstream(bundle_ / "Contents" / "Java" / "a.jar");
    std::ofstream(bundle_ / "Contents" / "Java" / "notes.txt");
    // The entries cover the special cases of each source. Placeholders such as $APP_ROOT are
    // replaced, while an unknown one stays as written, and the empty option vanishes. Argument
    // strings are split into words with quotes respected: -Dx=1 "two words" -J-Xss2m gives two
    // arguments and one JVM option, -Xss2m. The empty quoted word and the lone -J yield nothing.
    writeInfo(basicEntries() + R"(
        <key>JVMOptions</key><array>
            <string>-Xmx50%</string><string>-Xmx300%</string><string>-Droot=$APP_ROOT</string>
            <string>-Drt=$JVM_RUNTIME</string><string>-Ddocs=$DocumentsDirectory</string>
            <string>$UnknownFolder-kept</string><string></string></array>
        <key>JVMDefaultOptions</key><dict>
            <key>stack</key><string>-Xss4m</string><key>gc</key><string>-XX:+UseSerialGC</string></dict>
        <key>JVMArguments</key><array>
            <string>-Dx=1 "two words" -J-Xss2m</string><string>a "" -J b</string>
            <string>$APP_ROOT/data</string></array>
        <key>JVMDefaultArguments</key><dict>
            <key>mode</key><string>--mode=fast -J-Dfrom.default=1 -J</string></dict>)");
    auto result = run({"cmd arg"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "") << "nothing is logged without -dbg or -verbose";

    const std::string java = bundle() + "/Contents/Java";
    const std::string home = home_.string();
    // The order is: executable, class and library path, folder properties, JVMOptions,
    // JVMDefaultOptions, the -J options taken from the arguments, the IPv4 option, the main class,
    // then configured, default and command-line arguments. Within the class path, Classes comes
    // before the jars. -Dx=1 stays behind the main class, so it reaches the application and not
    // the JVM.
    Strings expected{
        executable().string(),
        "-Djava.class.path=" + java + "/Classes:" + java + "/a.jar:" + java + "/b.jar",
        "-Djava.library.path=" + bundle() + "/Contents/MacOS",
        "-DLibraryDirectory=" + home + "/.local/share",
        "-DDocumentsDirectory=" + home + "/Documents",
        "-DApplicationSupportDirectory=" + home + "/.local/share",
        "-DCachesDirectory=" + home + "/.cache",
        "-DApplicationDirectory=" + home + "/.local/share/applications",
        "-DAutosavedInformationDirectory=" + home + "/.local/state",
        "-DDesktopDirectory=" + home + "/Desktop",
        "-DDownloadsDirectory=" + home + "/Downloads",
        "-DMoviesDirectory=" + home + "/Videos",
        "-DMusicDirectory=" + home + "/Music",
        "-DPicturesDirectory=" + home + "/Pictures",
        "-DSharedPublicDirectory=" + home + "/Public",
        "-DSystemLibraryDirectory=/usr/local/share",
        "-DSystemApplicationSupportDirectory=/usr/local/share",
        "-DSystemCachesDirectory=/var/cache",
        "-DSystemApplicationDirectory=/usr/local/share/applications",
        "-DSystemUserDirectory=/home",
        "-DUserHome=" + home,
        "-DSandboxEnabled=false",
        "-DDarkMode=false",
        ketrix::rewriteMemoryPercentage("-Xmx50%", ketrix::get_ram_size()),
        "-Xmx300%",
        "-Droot=" + bundle(),
        "-Drt=" + bundle() + "/Contents/PlugIns/TestRuntime/Contents/Home",
        "-Ddocs=" + home + "/Documents",
        "$UnknownFolder-kept",
        "-Xss4m",
        "-XX:+UseSerialGC",
        "-Xss2m",
        "-Dfrom.default=1",
        "-Djava.net.preferIPv4Stack=true",
        "demo.Main",
        "-Dx=1",
        "two words",
        "a",
        "b",
        bundle() + "/data",
        "--mode=fast",
        "cmd arg",
    };
    // Entry 23 is the first one after the system properties. Its expected value comes from calling
    // rewriteMemoryPercentage here, so if that returned its input unchanged the comparison below
    // could pass without any rewriting; this check rules that out. By contrast, -Xmx300% is
    // expected to stay as it is.
    EXPECT_NE(expected[23], "-Xmx50%") << "the percentage is rewritten on this machine";
    EXPECT_EQ(recordedVector(), expected);

    auto recorded = *record();
    // The count leaves out the terminating null pointer, which is checked separately on the next
    // line.
    EXPECT_EQ(recorded["argc"], expected.size());
    EXPECT_EQ(recorded["argvTerminated"], true);
    EXPECT_EQ(recorded["jargc"], 0);
    EXPECT_EQ(recorded["appclassc"], 0);
    EXPECT_EQ(recorded["fullversion"], "");
    EXPECT_EQ(recorded["dotversion"], "");
    EXPECT_EQ(recorded["pname"], "java");
    EXPECT_EQ(recorded["lname"], "java");
    EXPECT_EQ(recorded["javaargs"], false);
    EXPECT_EQ(recorded["cpwildcard"], false);
    EXPECT_EQ(recorded["javaw"], false);
    EXPECT_EQ(recorded["ergo"], 0);
}

TEST_F(LaunchVector, CommandLineFlagsReachTheirPlaces) {
    writeInfo(basicEntries());
    auto result = run({"-Verbose", "--IPV6", "-Jxyz", "app.txt"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    // The IPv4 option is absent because of --IPV6; without that flag it stands right before the
    // main class. The -J prefix is stripped, so xyz becomes a JVM option.
    EXPECT_EQ(afterSystemProperties(), (Strings{"xyz", "demo.Main", "-Verbose", "app.txt"}));
    EXPECT_NE(result.standardOutput.find("\n\n\n\nLoading Application 'Test App'\n"),
              std::string::npos);
    EXPECT_NE(result.standardOutput.find("Arg 0: '" + executable().string() + "'"),
              std::string::npos);
}

TEST_F(LaunchVector, JavaFlagSelectsTheHomeAboveItsBinFolder) {
    writeInfo(basicEntries());
    struct Layout {
        const char* library;
    };
    // The library is tried both directly under lib and in the older jre/lib/amd64/jli layout, and
    // in each case the reported home must be the folder above bin.
    for (const char* library : {"lib/libjli.so", "jre/lib/amd64/jli/libjli.so"}) {
        // The space in the folder name must survive into the path of the library that is loaded.
        auto runtime = root_ / ("jdk " + std::to_string(std::hash<std::string>{}(library) % 1000));
        std::filesystem::create_directories(runtime / "bin");
        // An empty file will do, as java is used to find the home and is not run.
        std::ofstream(runtime / "bin" / "java");
        addRuntimeLibrary((runtime / library).parent_path());
        auto result = run({"-java", (runtime / "bin" / "java").string(), "file", "-dbg"});
        ASSERT_EQ(result.status, 0) << result.standardError;
        // Neither -java nor its value reaches the application, while -dbg does.
        EXPECT_EQ(afterSystemProperties(),
                  (Strings{"-Djava.net.preferIPv4Stack=true", "demo.Main", "file", "-dbg"}));
        EXPECT_NE(result.standardOutput.find("Relative Path: '" + runtime.string() +
                                             "' (dylib: " + (runtime / library).string() + ")"),
                  std::string::npos)
            << result.standardOutput;
    }
}

TEST_F(LaunchVector, JavaFlagFollowsLinksToTheRuntime) {
    writeInfo(basicEntries());
    // As /usr/bin/java -> /etc/alternatives/java -> <home>/bin/java.
    auto runtime = root_ / "jvm" / "jdk-x";
    std::filesystem::create_directories(runtime / "bin");
    std::ofstream(runtime / "bin" / "java");
    addRuntimeLibrary(runtime / "lib");
    std::filesystem::create_directories(root_ / "alternatives");
    std::filesystem::create_directories(root_ / "usr" / "bin");
    std::filesystem::create_symlink(runtime / "bin" / "java", root_ / "alternatives" / "java");
    // This link is relative, so it has to be resolved from the folder that holds it:
    // ../../alternatives/java from usr/bin leads to the alternatives folder under root_.
    std::filesystem::create_symlink("../../alternatives/java", root_ / "usr" / "bin" / "java");
    auto link = (root_ / "usr" / "bin" / "java").string();
    auto result = run({"-java", link, "-verbose"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    // The log names the runtime by the path the user gave but reports the home at the end of the
    // link chain; the folder above usr/bin/java holds no runtime library.
    EXPECT_NE(result.standardOutput.find(
                  "Java Runtime (" + link + ") Relative Path: '" + runtime.string() +
                  "' (dylib: " + (runtime / "lib" / "libjli.so").string() + ")"),
              std::string::npos)
        << result.standardOutput;
    EXPECT_TRUE(record());
}

TEST_F(LaunchVector, ModuleMainClassIsLaunchedWithDashM) {
    // The slash between module and class is what marks the name as a module's main class; -m must
    // come directly before it.
    writeInfo(R"(<key>JVMRuntime</key><string>TestRuntime</string>
                 <key>JVMMainClassName</key><string>app.module/app.Main</string>)");
    ASSERT_EQ(run({}).status, 0);
    EXPECT_EQ(afterSystemProperties(),
              (Strings{"-Djava.net.preferIPv4Stack=true", "-m", "app.module/app.Main"}));
}

TEST_F(LaunchVector, ProcessSerialNumbersRemovedWhenIgnored) {
    for (auto [ignore, expected] : {std::pair{"true", Strings{"x"}},
                                    std::pair{"false", Strings{"-psn_0_123", "-psn_0_456", "x"}}}) {
        writeInfo(basicEntries() + "<key>IgnorePSN</key><" + ignore + "/>");
        ASSERT_EQ(run({"-psn_0_123", "-psn_0_456", "x"}).status, 0);
        auto vector = afterSystemProperties();
        // The first two entries are the IPv4 option and the main class, so the comparison starts
        // at the application's own arguments.
        EXPECT_EQ(Strings(vector.begin() + 2, vector.end()), expected) << ignore;
    }
}

TEST_F(LaunchVector, UserPreferencesOverrideDefaultsByName) {
    writeInfo(basicEntries() + R"(
        <key>JVMDefaultOptions</key><dict>
            <key>stack</key><string>-Xss4m</string><key>gc</key><string>-XX:+UseSerialGC</string></dict>
        <key>JVMDefaultArguments</key><dict><key>base</key><string>--base</string></dict>)");
    // The key stack also exists in the defaults, so its value is replaced and keeps its place at
    // the front. The key extra is new and is added after the defaults.
    writePreferences(
        "com/example/testapp/JVMOptions",
        "<entry key=\"stack\" value=\"-Xss8m\"/><entry key=\"extra\" value=\"-Dextra=1\"/>");
    // The shared node contributes too: --more follows the bundle's own --base.
    writePreferences("com/ketrix/shared/JVMArguments", "<entry key=\"more\" value=\"--more\"/>");
    // A preferences file that cannot be parsed must be passed over without stopping the launch or
    // losing the options from the other node.
    writePreferences("com/ketrix/shared/JVMOptions", "not the preferences XML");
    // Java's user.home, and with it the preferences, follow the user database, not $HOME.
    auto environmentHome = root_ / "environment-home";
    // HOME now names a folder that does not exist, while the user database still points to home_.
    // If HOME were followed, the preferences written above would be missed.
    setenv("HOME", environmentHome.c_str(), 1);
    auto result = run({"-dbg"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(afterSystemProperties(),
              (Strings{"-Xss8m", "-XX:+UseSerialGC", "-Dextra=1", "-Djava.net.preferIPv4Stack=true",
                       "demo.Main", "--base", "--more", "-dbg"}));
    EXPECT_NE(result.standardOutput.find("Found JVMOption: 'stack':'-Xss8m'\n"), std::string::npos);
    EXPECT_NE(result.standardOutput.find("Found Extra JVMArgument: 'more':'--more'\n"),
              std::string::npos);

    std::ifstream stored(home_ / ".java/.userPrefs/com/example/testapp/prefs.xml");
    std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    // The launch itself stores this entry in the application's node, again under the home from the
    // user database.
    EXPECT_NE(text.find("<entry key=\"AppleWindowTabbingMode\" value=\"manual\"/>"),
              std::string::npos);
    // The folder must not have been created either, which shows that nothing was written by way of
    // HOME.
    EXPECT_FALSE(std::filesystem::exists(environmentHome));
}

// No $HOME and no entry in the user database: preferences found relative to the working
// directory must not count, and nothing may be written there.
TEST_F(LaunchVector, WithoutAHomeNoPreferenceIsReadOrWritten) {
    auto work = root_ / "work";
    // These files are bait: they lie where a preferences path with an empty home would lead once
    // the working directory is set to this folder. Reading them would turn -Xss4m into -Xss8m and
    // dark mode to true.
    std::filesystem::create_directories(work / ".java/.userPrefs/com/example/testapp/JVMOptions");
    std::ofstream(work / ".java/.userPrefs/com/example/testapp/JVMOptions/prefs.xml")
        << "<map MAP_XML_VERSION=\"1.0\"><entry key=\"stack\" value=\"-Xss8m\"/></map>\n";
    std::ofstream(work / ".java/.userPrefs/prefs.xml")
        << "<map MAP_XML_VERSION=\"1.0\"><entry key=\"AppleInterfaceStyle\" value=\"Dark\"/>"
           "</map>\n";
    // The snapshot is taken after the bait is in place, so any difference later comes from the
    // launch.
    auto before = filesBelow(work);
    writeInfo(basicEntries() + "<key>WorkingDirectory</key><string>" + work.string() +
              "</string><key>JVMDefaultOptions</key><dict><key>stack</key><string>-Xss4m</string>"
              "</dict>");
    // The user database now lists another user and not the current one, so together with the
    // missing HOME there is no source for a home folder.
    writeUserDatabase(std::nullopt);
    unsetenv("HOME");
    auto result = run({});
    ASSERT_EQ(result.status, 0) << result.standardError;
    auto vector = recordedVector();
    EXPECT_NE(std::find(vector.begin(), vector.end(), "-Xss4m"), vector.end());
    EXPECT_NE(std::find(vector.begin(), vector.end(), "-DDarkMode=false"), vector.end());
    // Properties that need a home folder are left out altogether instead of being passed with an
    // empty or relative path.
    EXPECT_EQ(std::count_if(vector.begin(), vector.end(),
                            [](const std::string& entry) {
                                return entry.starts_with("-DUserHome=") ||
                                       entry.starts_with("-DDocumentsDirectory=");
                            }),
              0);
    EXPECT_EQ(filesBelow(work), before);
}

TEST_F(LaunchVector, ConfiguredClassPathNeedsNoJavaFolder) {
    std::filesystem::remove_all(bundle_ / "Contents" / "Java");
    // Entries keep their order, and the absolute path passes through without being joined to the
    // bundle path.
    writeInfo(basicEntries() + R"(<key>JVMClassPath</key><array>
        <string>$APP_ROOT/lib/x.jar</string><string>/abs/y.jar</string></array>)");
    ASSERT_EQ(run({}).status, 0);
    EXPECT_EQ(recordedVector().at(1), "-Djava.class.path=" + bundle() + "/lib/x.jar:/abs/y.jar");
}

TEST_F(LaunchVector, EnvironmentIsAdaptedForTheJavaSide) {
    writeInfo(basicEntries() + R"(<key>JVMDefaultArguments</key><dict>
        <key>debug</key><string>-dbg</string></dict>)");
    // The placeholders the launcher knows are replaced even inside a colon-separated list, whereas
    // $HOME in the second variable is not one of them and must stay.
    setenv("TEST_DATA", "$APP_ROOT/data:$DocumentsDirectory", 1);
    setenv("TEST_PLAIN", "plain $HOME text", 1);
    auto quiet = run({});
    ASSERT_EQ(quiet.status, 0);
    auto environment = (*record())["env"];
    EXPECT_EQ(environment["TEST_DATA"], bundle() + "/data:" + home_.string() + "/Documents");
    EXPECT_EQ(environment["TEST_PLAIN"], "plain $HOME text");
    EXPECT_FALSE(environment.contains("KETRIX_DEBUG")) << "-dbg from defaults only logs";
    // -dbg from the default arguments does switch logging on; setting KETRIX_DEBUG for the Java
    // side takes the flag on the command line, as the second run shows.
    EXPECT_NE(quiet.standardOutput.find("Arg 0:"), std::string::npos);

    ASSERT_EQ(run({"-dbg"}).status, 0);
    EXPECT_EQ((*record())["env"]["KETRIX_DEBUG"], "1");
}

TEST_F(LaunchVector, UnusualArgumentsPassUnchanged) {
    writeInfo(basicEntries());
    // Nothing may be split, unquoted or expanded here, unlike in the JVMArguments of Info.plist.
    // Even the empty argument is kept, which there would be dropped.
    const Strings unusual{"with space", "quote\"s", "$HOME", "it's", "Grüße", "; rm -rf /", ""};
    ASSERT_EQ(run(unusual).status, 0);
    auto vector = afterSystemProperties();
    EXPECT_EQ(Strings(vector.begin() + 2, vector.end()), unusual);
}

TEST_F(LaunchVector, WorkingDirectoryAndUserStateReachTheRuntime) {
    writeInfo(basicEntries() + "<key>WorkingDirectory</key><string>$APP_ROOT/Contents</string>");
    // The empty node name places the entry in the root node of the preferences, the one that
    // decides dark mode.
    writePreferences("", "<entry key=\"AppleInterfaceStyle\" value=\"Dark\"/>");
    // The presence of a Containers folder in the user's data folder is what turns SandboxEnabled
    // to true; without it the property is false.
    std::filesystem::create_directories(home_ / ".local/share/Containers");
    ASSERT_EQ(run({}).status, 0);
    EXPECT_EQ((*record())["cwd"], bundle() + "/Contents");
    auto vector = recordedVector();
    EXPECT_NE(std::find(vector.begin(), vector.end(), "-DDarkMode=true"), vector.end());
    EXPECT_NE(std::find(vector.begin(), vector.end(), "-DSandboxEnabled=true"), vector.end());
}

TEST_F(LaunchVector, RuntimeResultBecomesTheExitStatus) {
    writeInfo(basicEntries());
    setenv("KETRIX_TEST_RESULT", "5", 1);
    EXPECT_EQ(run({}).status, 5);
    EXPECT_TRUE(record());

    // KETRIX_TEST_RESULT is still set, so the status must be 5 again after the extra execution.
    setenv("KETRIX_TEST_REEXEC", "1", 1);
    EXPECT_EQ(run({}).status, 5) << "also after the runtime executed the process again";
    EXPECT_TRUE((*record())["env"].contains("KETRIX_TEST_REEXECUTED"));
}

TEST_F(LaunchVector, RuntimeReexecutionPassesTheVectorOnUnchanged) {
    writeInfo(basicEntries() + "<key>JVMArguments</key><array><string>a \"b c\"</string></array>");
    // This first run, without re-execution, supplies the vector that the second one has to match.
    // A quoted argument, a -J option and a space are included because handling them twice would
    // change the result.
    ASSERT_EQ(run({"-J-Dq=1", "x y"}).status, 0);
    auto direct = recordedVector();

    setenv("KETRIX_TEST_REEXEC", "1", 1);
    auto result = run({"-J-Dq=1", "x y"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    auto recorded = *record();
    // Without this check the comparison of the vectors would also pass if the runtime had simply
    // run once.
    ASSERT_TRUE(recorded["env"].contains("KETRIX_TEST_REEXECUTED")) << "no re-execution happened";
    // Executing a program in place keeps the process id, so equal numbers show that the process
    // was replaced and no child was started.
    EXPECT_EQ(recorded["env"]["KETRIX_TEST_REEXECUTED"],
              std::to_string(recorded["pid"].get<int>()));
    EXPECT_EQ(recordedVector(), direct);
}

} // namespace
