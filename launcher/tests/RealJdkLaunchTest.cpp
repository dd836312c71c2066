/*
 * Runs launcher bundles against an installed JDK 17 and judges them by what the Java program
 * prints and by its exit status. SetUp links the JDK and copies the demo jar into the bundle; a
 * test must then write its Info entries before it calls run, since they choose the main class and
 * the runtime.
 */
#include "LauncherBundle.h"

namespace {

// Bundles that start the installed JDK 17 and the demo application, which prints what arrived.
class RealJdkLaunch : public LauncherBundle {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and the test body is then not run, so a machine without
        // this JDK reports a skip instead of failures.
        if (!std::filesystem::exists(std::filesystem::path(KETRIX_JDK17_HOME) / "lib" /
                                     "libjli.so")) {
            GTEST_SKIP() << "JDK 17 is not installed at " << KETRIX_JDK17_HOME;
        }
        LauncherBundle::SetUp();
        // The folder name JDK17 is what the JVMRuntime entry of the tests refers to.
        auto plugIn = bundle_ / "Contents" / "PlugIns" / "JDK17" / "Contents";
        std::filesystem::create_directories(plugIn);
        std::filesystem::create_directory_symlink(KETRIX_JDK17_HOME, plugIn / "Home");
        std::filesystem::copy_file(KETRIX_DEMO_JAR,
                                   bundle_ / "Contents" / "Java" / "KetrixDemo.jar");
    }

    // The runtime parameter is a piece of property-list text added after the common entries; an
    // empty one leaves the bundle without a JVMRuntime. The curly quotes group words, so the
    // single JVMArguments string reaches Java as two arguments, "first" and "two words".
    void writeDemoInfo(const std::string& runtime) {
        writeInfo("<key>CFBundleIdentifier</key><string>com.example.testapp</string>"
                  "<key>JVMMainClassName</key><string>ketrix.demo.LaunchReport</string>"
                  "<key>WorkingDirectory</key><string>$APP_ROOT/Contents</string>"
                  "<key>JVMArguments</key><array><string>first “two words”</string></array>"
                  "<key>JVMOptions</key><array>"
                  "<string>-Dketrix.demo.preferencesNode=/com/example/testapp</string></array>" +
                  runtime);
    }

    static void expectLines(const std::string& output, const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            // The added newline pins the end of the line, so a value with extra text after it does
            // not match. The start is not pinned.
            EXPECT_NE(output.find(line + "\n"), std::string::npos) << line << "\nin:\n" << output;
        }
    }
};

TEST_F(RealJdkLaunch, BundledRuntimeReachesJavaMainWithTheArguments) {
    writeDemoInfo("<key>JVMRuntime</key><string>JDK17</string>");
    auto result = run({"hello world", "Grüße $x 'q' \"d\""});
    ASSERT_EQ(result.status, 0) << result.standardError;
    auto java = bundle_.string() + "/Contents/Java";
    // The report must open the output, so this also fails if something is printed ahead of it.
    EXPECT_TRUE(result.standardOutput.starts_with("LaunchReport main reached\n"));
    expectLines(
        result.standardOutput,
        {"arg[0]: first", "arg[1]: two words", "arg[2]: hello world", "arg[3]: Grüße $x 'q' \"d\"",
         "property java.class.path: " + java + "/Classes:" + java + "/KetrixDemo.jar",
         "property java.library.path: " + bundle_.string() + "/Contents/MacOS",
         "property java.net.preferIPv4Stack: true",
         "property user.dir: " + bundle_.string() + "/Contents",
         "property DocumentsDirectory: " + home_.string() + "/Documents", "env KETRIX_DEBUG: null",
         // written by the launcher, read back through java.util.prefs
         "preference AppleWindowTabbingMode: manual"});
}

TEST_F(RealJdkLaunch, ExitStatusIsTheJavaProgramsOwn) {
    std::filesystem::copy_file(KETRIX_TEST_ENDING_JAR,
                               bundle_ / "Contents" / "Java" / "KetrixTestEnding.jar");
    writeInfo("<key>JVMRuntime</key><string>JDK17</string>"
              "<key>JVMMainClassName</key><string>ketrix.test.Ending</string>");
    // Java's own launcher ends with 1 when an exception escapes from main; the other two cases are
    // a normal return and an explicit exit status.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{}, 0},
        {{"throw"}, 1},
        {{"exit", "3"}, 3},
    };
    for (const auto& [arguments, status] : cases) {
        auto result = run(arguments);
        EXPECT_EQ(result.status, status) << result.standardError;
    }
}

TEST_F(RealJdkLaunch, JavaFlagStartsTheGivenRuntime) {
    writeDemoInfo("");
    auto java = std::string(KETRIX_JDK17_HOME) + "/bin/java";
    auto result = run({"-java", java, "-dbg", "--IPv6"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_NE(result.standardOutput.find("Java Runtime (" + java + ") Relative Path: '" +
                                         KETRIX_JDK17_HOME + "'"),
              std::string::npos);
    // The bundle's own arguments take indexes 0 and 1, so -dbg is index 2: it switches debugging
    // on and is still passed to Java. The missing arg[3] shows that -java, its path and --IPv6
    // were all consumed.
    expectLines(result.standardOutput,
                {"LaunchReport main reached", "arg[2]: -dbg", "env KETRIX_DEBUG: 1",
                 "property java.net.preferIPv4Stack: null"});
    EXPECT_EQ(result.standardOutput.find("arg[3]"), std::string::npos);
}

} // namespace
