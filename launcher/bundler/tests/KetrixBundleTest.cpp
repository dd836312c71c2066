/*
 * Runs the real ketrix-bundle as a child process and examines its exit status, its output and the
 * files it leaves. SetUp prepares a private home, user database and Applications folder; run
 * starts a program and bundle adds the options the tests share. Two tests go on to start the made
 * bundle with a JDK 17 and are skipped where there is none. The programs, the demo jar and the JDK
 * are named by KETRIX_ macros that the build must define.
 */
#include "platform/foundation/InfoDictionary.h"
#include "testsupport/TemporaryFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, so a check on its contents fails and nothing
// is thrown.
std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// ketrix-bundle as users run it, in a temporary folder whose name holds a space.
class KetrixBundle : public testing::Test {
protected:
    struct Run {
        // Stays -1 for a program that did not start or that a signal ended, which no real exit
        // status can equal.
        int status = -1;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        root_ = folder_.path();
        apps_ = root_ / "Applications";
        fs::create_directories(apps_);
        // ketrix and Java keep preferences in the user database's home: the started programs
        // get a database whose only user is this one, at home in the test's folder.
        setenv("HOME", root_.c_str(), 1);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before any program reads it.
        std::ofstream(root_ / "passwd")
            << "tester:x:" << getuid() << ":" << getgid() << "::" << root_.string() << ":/bin/sh\n";
        std::ofstream(root_ / "group") << "users:x:" << getgid() << ":\n";
        // Takes effect in programs started from now on; the loader has already done its work for
        // this process.
        setenv("LD_PRELOAD", KETRIX_NSS_WRAPPER, 1);
        setenv("NSS_WRAPPER_PASSWD", (root_ / "passwd").c_str(), 1);
        setenv("NSS_WRAPPER_GROUP", (root_ / "group").c_str(), 1);
        // Started programs find no X display to open a window on.
        unsetenv("DISPLAY");
        // A JAVA_HOME from the tester's own shell would otherwise be among the homes that
        // java_home considers.
        unsetenv("JAVA_HOME");
    }

    // Stops the preloaded library and the test's user database from reaching programs started
    // after this test. HOME stays as it is, since the next SetUp replaces it.
    void TearDown() override {
        for (const char* variable : {"LD_PRELOAD", "NSS_WRAPPER_PASSWD", "NSS_WRAPPER_GROUP"}) {
            unsetenv(variable);
        }
    }

    // Takes the arguments by value because argv needs writable strings. The program goes in first:
    // inserting it later could move the strings and leave the pointers in argv dangling.
    Run run(const std::string& program, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const auto out = root_ / "stdout";
        const auto err = root_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, not pipes, so the child cannot block on a full pipe while this
        // process only waits for it. O_TRUNC clears what an earlier run in the same test left.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t child = 0;
        int status = -1;
        // The program must be given as a path, since posix_spawn does not search PATH.
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            waitpid(child, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(out), contentsOf(err)};
    }

    // The caller's options follow the shared ones, so --main-class can be given again and --jar
    // adds a further jar. The caller must pass --output, which is not among the shared options.
    Run bundle(std::vector<std::string> more) const {
        std::vector<std::string> arguments{"--name",       "My App",
                                           "--identifier", "org.example.myapp",
                                           "--main-class", "ketrix.demo.LaunchReport",
                                           "--jar",        KETRIX_DEMO_JAR};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return run(KETRIX_BUNDLE_EXECUTABLE, arguments);
    }

    // Whatever failed, nothing of a half-made bundle is left beside the output.
    void expectNothingMadeIn(const fs::path& folder) const {
        // The iterator is evaluated only when the check fails, when the folder has at least one
        // entry; on an empty folder there would be nothing to dereference.
        EXPECT_TRUE(fs::is_empty(folder)) << fs::directory_iterator(folder)->path();
    }

    testsupport::TemporaryFolder folder_{"ketrix bundle"};
    fs::path root_;
    fs::path apps_;
};

TEST_F(KetrixBundle, MakesABundleThatKetrixStartsAndADesktopEntry) {
    const auto app = apps_ / "My App.app";
    auto made = bundle({"--jvm-version", "17+", "--argument", "two words", "--argument", "second",
                        "--java-option", "-Dketrix.test=yes", "--output", app.string()});
    // Later steps read the bundle, so the test stops here if it was not made, showing the tool's
    // own error text.
    ASSERT_EQ(made.status, 0) << made.err;

    const auto contents = app / "Contents";
    for (const char* program : {"MacOS/ketrix", "MacOS/java_home"}) {
        // Copying must keep the permission to execute, not just the contents.
        EXPECT_EQ(access((contents / program).c_str(), X_OK), 0) << program;
    }
    EXPECT_TRUE(fs::is_regular_file(contents / "Java" / "KetrixDemo.jar"));
    EXPECT_TRUE(fs::is_regular_file(contents / "Resources" / "en.lproj" / "Localizable.strings"));
    auto info = platform::foundation::InfoDictionary::load(contents / "Info.plist");
    EXPECT_EQ(info.string("JVMMainClassName"), "ketrix.demo.LaunchReport");
    EXPECT_EQ(info.string("JVMVersion"), "17+");

    // The desktop entry lies beside the bundle and takes its file name from the identifier.
    const auto entry = contentsOf(apps_ / "org.example.myapp.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (contents / "MacOS" / "ketrix").string() + "\"\n"),
              std::string::npos)
        << entry;

    // The skip comes after the checks on files, so those still count on a machine without the JDK.
    if (!fs::exists(KETRIX_JDK17_HOME)) {
        GTEST_SKIP() << "no JDK 17 at " << KETRIX_JDK17_HOME << " to start the bundle with";
    }
    // The bundle's own arguments come before those of the command line, so "last" arrives as
    // arg[2]. "two words" must still be a single argument after being stored and split.
    auto started = run((contents / "MacOS" / "ketrix").string(), {"last"});
    ASSERT_EQ(started.status, 0) << started.err;
    for (const auto* line : {"arg[0]: two words\n", "arg[1]: second\n", "arg[2]: last\n"}) {
        EXPECT_NE(started.out.find(line), std::string::npos) << line << started.out;
    }
    // The identifier names the application's preferences.
    EXPECT_TRUE(fs::is_directory(root_ / ".java" / ".userPrefs" / "org" / "example" / "myapp"));
}

TEST_F(KetrixBundle, JlinkRuntimeHoldsOnlyTheModulesTheJarsNeed) {
    // A runtime without development tools can exist at this path, so the test looks for jlink
    // itself.
    if (!fs::exists(fs::path(KETRIX_JDK17_HOME) / "bin" / "jlink")) {
        GTEST_SKIP() << "no jlink in " << KETRIX_JDK17_HOME;
    }
    const auto app = apps_ / "Linked.app";
    auto made =
        bundle({"--runtime", "jlink", "--jdk", KETRIX_JDK17_HOME, "--output", app.string()});
    ASSERT_EQ(made.status, 0) << made.err;

    const auto home = app / "Contents" / "PlugIns" / "runtime" / "Contents" / "Home";
    // The release file of a runtime made by jlink lists its modules, which shows what went in
    // without starting it.
    const auto release = contentsOf(home / "release");
    // The demo reads preferences: java.prefs, and what it needs, but nothing of the desktop.
    EXPECT_NE(release.find("java.prefs"), std::string::npos) << release;
    EXPECT_EQ(release.find("java.desktop"), std::string::npos) << release;
    auto info = platform::foundation::InfoDictionary::load(app / "Contents" / "Info.plist");
    EXPECT_EQ(info.string("JVMRuntime"), "runtime");

    // JAVA_HOME is unset and the list names the bundled runtime, so this start shows that the
    // reduced set of modules is enough for the demo.
    auto started = run((app / "Contents" / "MacOS" / "ketrix").string(), {"hello"});
    ASSERT_EQ(started.status, 0) << started.err;
    EXPECT_NE(started.out.find("arg[0]: hello\n"), std::string::npos) << started.out;
}

// Making a bundle does not start the runtime: a folder with nothing but a lib/libjli.so of plain
// text is accepted and copied, while a folder that does not exist is refused.
TEST_F(KetrixBundle, CopiedRuntimeMustBeOne) {
    const auto fake = root_ / "fake-jre";
    fs::create_directories(fake / "lib");
    std::ofstream(fake / "lib" / "libjli.so") << "library";
    auto made = bundle({"--runtime", fake.string(), "--output", (apps_ / "A.app").string()});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(contentsOf(apps_ / "A.app/Contents/PlugIns/runtime/Contents/Home/lib/libjli.so"),
              "library");

    auto refused =
        bundle({"--runtime", root_.string() + "/nothing", "--output", (apps_ / "B.app").string()});
    // Status 1, not 2: the options are well formed and the fault shows up only while the bundle is
    // made.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is not a Java runtime"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(apps_ / "B.app"));
}

TEST_F(KetrixBundle, FaultsLeaveNothingBehindAndSayWhatToChange) {
    // Lies outside apps_, so that folder can be checked for being empty after each case.
    const auto existing = root_ / "Existing.app";
    fs::create_directories(existing);
    std::ofstream(existing / "keep") << "mine";
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Each case spoils one thing in an otherwise good call. The jar passed as an icon and the
    // folder passed as a launcher both exist, so it is what they are or hold that is refused.
    const std::vector<Case> cases{
        {{"--jar", "/nonexistent/lib.jar", "--output", (apps_ / "X.app").string()},
         "the jar /nonexistent/lib.jar does not exist"},
        {{"--main-class", "org.example.Missing", "--output", (apps_ / "X.app").string()},
         "the main class org.example.Missing is in none of the jars"},
        {{"--output", existing.string()}, "exists already"},
        {{"--icon", KETRIX_DEMO_JAR, "--output", (apps_ / "X.app").string()}, "is not a PNG"},
        {{"--launcher", root_.string(), "--output", (apps_ / "X.app").string()}, "no ketrix in"},
    };
    for (const auto& [arguments, expected] : cases) {
        auto result = bundle(arguments);
        EXPECT_EQ(result.status, 1) << expected;
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
        // Checked inside the loop, so a leftover is reported with the case that made it.
        expectNothingMadeIn(apps_);
    }
    // Refusing an output that exists must also leave its contents alone.
    EXPECT_EQ(contentsOf(existing / "keep"), "mine");
}

// Help was asked for and goes to standard output with status 0; after a wrong option the same
// usage goes to standard error with status 2.
TEST_F(KetrixBundle, AnswersHelpAndRejectsWrongOptions) {
    auto help = run(KETRIX_BUNDLE_EXECUTABLE, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: ketrix-bundle")) << help.out;
    auto wrong = run(KETRIX_BUNDLE_EXECUTABLE, {"--frobnicate"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("usage: ketrix-bundle"), std::string::npos) << wrong.err;
}

} // namespace
