/*
 * Checks which runtime the launcher picks when the bundle names none, using made-up JDK folders
 * that hold a stub java, a release file and the recording library. SetUp puts version 99 first on
 * PATH; the tests then vary JAVA_HOME and the required version, and read the choice from the
 * launcher's log. The recorded launch shows whether a runtime was started at all.
 */
#include "LauncherBundle.h"

namespace {

// A JDK of version 99 whose java is the first on PATH, newer than anything installed, whose
// libjli.so is the recording one: the system search must find it through the Java-home locator.
class RuntimeSearch : public LauncherBundle {
protected:
    void SetUp() override {
        LauncherBundle::SetUp();
        jdk_ = addJdk("java-99-test-amd64", "99.0.1");
        setenv("PATH", ((jdk_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }

    std::filesystem::path addJdk(const std::string& name, const std::string& version) {
        auto home = root_ / name;
        // The folder has to exist first, because an output stream creates a file but not its
        // parent folders.
        std::filesystem::create_directories(home / "bin");
        std::ofstream(home / "bin" / "java") << "#!/bin/sh\n";
        // A newly written file has no execute permission, so it is added here.
        std::filesystem::permissions(home / "bin" / "java", std::filesystem::perms::owner_all);
        // The full version, such as 99.0.1, is stated only here: the stub java prints nothing and
        // the folder name carries just the major number.
        std::ofstream(home / "release") << "JAVA_VERSION=\"" << version << "\"\n";
        addRuntimeLibrary(home / "lib");
        return home;
    }

    std::filesystem::path jdk_;
};

TEST_F(RuntimeSearch, FindsTheNewestJdkThroughTheLocator) {
    writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>"
              "<key>JVMVersion</key><string>17</string>");
    auto result = run({"-verbose", "-ipv6"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    // Of the two flags only -verbose is passed on to Java; -ipv6 is consumed by the launcher.
    EXPECT_EQ(afterSystemProperties(), (std::vector<std::string>{"demo.Main", "-verbose"}));
    // Each entry is looked up separately, so their order in the log is not checked. The third
    // entry spans three lines, which must therefore follow each other directly.
    for (const std::string& line : std::vector<std::string>{
             "Searching for a Java 17\n", "No matching JRE found.\n",
             "Found a Java 99.0.1 JDK\nLooks like major version 99\nJDK version qualifies\n",
             "Java Runtime Dylib Path: '" + (jdk_ / "lib" / "libjli.so").string() + "'\n"}) {
        EXPECT_NE(result.standardOutput.find(line), std::string::npos) << line;
    }
}

// JAVA_HOME names version 98, older than the 99 that the locator finds.
TEST_F(RuntimeSearch, JavaHomeComesFirstWhenItIsNewEnough) {
    auto javaHome = addJdk("java-98-test-amd64", "98.0.2");
    setenv("JAVA_HOME", javaHome.c_str(), 1);
    // With 17 required, 98 is enough and JAVA_HOME wins although 99 is newer. With 99 required, 98
    // falls short and the search goes on to the JDK on PATH.
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {"17", javaHome},
        {"99", jdk_},
    };
    for (const auto& [required, chosen] : cases) {
        writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>"
                  "<key>JVMVersion</key><string>" +
                  required + "</string>");
        auto result = run({"-verbose"});
        ASSERT_EQ(result.status, 0) << result.standardError;
        EXPECT_NE(result.standardOutput.find("Java Runtime Dylib Path: '" +
                                             (chosen / "lib" / "libjli.so").string() + "'\n"),
                  std::string::npos)
            << required << "\n"
            << result.standardOutput;
    }
}

TEST_F(RuntimeSearch, TooOldOrNotAllowedJdkIsNotUsed) {
    // The first case asks for 100, one more than the JDK offers. In the second, 99 would satisfy
    // 17, but the preference for a JRE stops the JDK search before it starts.
    const std::pair<std::string, std::string> cases[] = {
        {"<key>JVMVersion</key><string>100</string>", "No matching JDK found.\n"},
        {"<key>JVMVersion</key><string>17</string><key>JREPreferred</key><true/>",
         "A JRE is preferred; will not search for a JDK.\n"},
    };
    for (const auto& [entries, logLine] : cases) {
        writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>" + entries);
        auto result = run({"-dbg"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.standardOutput.find(logLine), std::string::npos) << logLine;
        EXPECT_NE(result.standardError.find("or later"), std::string::npos);
        // No record means that JLI_Launch was not reached.
        EXPECT_FALSE(record());
    }
}

} // namespace
